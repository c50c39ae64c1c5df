// Reading a whole input file, for every command.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "platform/model/Exception.h"

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Exception("cannot open " + path);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) throw Exception("cannot read " + path);
  return bytes.str();
}
