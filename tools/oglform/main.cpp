// oglform: dump, convert, check and render component descriptions.
#include <QApplication>
#include <filesystem>
#include <functional>
#include <iostream>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "components/OGLModel.h"
#include "platform/storedform/DescriptionFile.h"
#include "platform/storedform/StoredForm.h"
#include "tools/oglform/Application.h"
#include "tools/oglform/ReadComponents.h"
#include "tools/oglform/Render.h"
#include "tools/oglform/RenderPath.h"

namespace {

// Goes to standard error with status 2 when no command or an unknown one is given, and to standard
// output with status 0 on --help. A new command needs its line here as well as its entry in
// kCommands.
constexpr const char* kUsage =
    "usage: oglform COMMAND [ARGS]\n"
    "\n"
    "Reads and writes component descriptions, as text (.dfm) or binary (.bin).\n"
    "\n"
    "commands:\n"
    "  dump FILE              read FILE into components and write what they hold, as text\n"
    "  convert [--text|--binary] IN OUT\n"
    "                         convert IN to the other encoding\n"
    "  check [--write] FILE   exit 0 if FILE reads without error, else print the error and exit 1\n"
    "  render [--size WxH|--scale K] FILE OUT.png\n"
    "                         draw each view of FILE's root, hidden, and write its picture\n"
    "  render --path FROM..TO --fps N [--size WxH|--scale K] FILE DIR/\n"
    "                         write the frames of FILE's camera path\n"
    "\n"
    "'oglform COMMAND --help' tells more about each command.\n"
    "\n"
    "A description is refused when its text would take more than 64 MiB (a binary\n"
    "input, at most 128 MiB). Exit status 0 when the command succeeds, 1 when it\n"
    "fails (one line on standard error), 2 for a wrong command line. The man page,\n"
    "oglform(1), tells all of it.\n";

// A command's help is printed alone on --help, but below the one-line message after a usage error,
// so it has to read well in both places.
constexpr const char* kDumpHelp =
    "usage: oglform dump FILE\n"
    "\n"
    "Reads FILE (either encoding), creating the root component from the class it\n"
    "names, and writes the components back as text on standard output: every\n"
    "value they hold that the stored form keeps. Exit status 1 when FILE does\n"
    "not read.\n";

constexpr const char* kConvertHelp =
    "usage: oglform convert [--text|--binary] IN OUT\n"
    "\n"
    "Writes the description in IN (either encoding) to OUT in the encoding the\n"
    "flag names, else the one OUT's extension names (.dfm text, .bin binary).\n"
    "Only the encoding changes: values stay as they stand and in their order,\n"
    "and no component is made, so classes need not be known. Text converted to\n"
    "binary and back is byte for byte what the writer writes.\n";

constexpr const char* kCheckHelp =
    "usage: oglform check [--write] FILE\n"
    "\n"
    "Reads FILE into components as a program would; with --write, also writes\n"
    "them as text, as dump does, and throws the text away. Exit status 0 when it reads;\n"
    "otherwise the error, with the line and column (text) or byte offset (binary)\n"
    "where reading stopped, on standard error, and exit status 1. A description\n"
    "is refused when its text form would take more than 64 MiB, so that what\n"
    "reads in one encoding also reads in the other.\n";

// A wrong command line. It does not derive from std::exception, so main needs the handler of its
// own that turns it into the message, the command's help and status 2.
struct TUsageError {
  std::string Message;
};

// Starts what the command needs, once its arguments are known to be right.
using TStart = std::function<void()>;

// Looks at each position, so "convert a.dfm --help" gives the help too. main asks this before it
// runs a command; a file named -h therefore has to be given as ./-h.
bool WantsHelp(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

// The command's input, read once, whole (also from a pipe), within the limit.
std::string ReadInput(const std::string& path) { return ReadDescriptionFile(path); }

// Judges by what follows the last dot of the whole path: "scene.old.bin" gives ".bin" and so
// binary. The comparison is case-sensitive, and "out" or "scene.DFM" gives nothing, which makes
// Convert ask for a flag.
std::optional<TDescriptionFormat> FormatOfExtension(const std::string& path) {
  const auto dot = path.rfind('.');
  const std::string ext = dot == std::string::npos ? "" : path.substr(dot);
  if (ext == ".dfm" || ext == ".txt") return TDescriptionFormat::Text;
  if (ext == ".bin") return TDescriptionFormat::Binary;
  return std::nullopt;
}

// Reads into components and writes what they hold; they are gone on return.
std::string ReadAndDescribe(const std::string& data) { return WriteComponent(TReadComponents(data).Root()); }

// The text is complete before the first byte is printed, so a FILE that fails to read leaves
// standard output empty.
int Dump(const std::vector<std::string>& args, const TStart& start) {
  if (args.size() != 1) throw TUsageError{"dump takes one FILE"};
  // Called after the argument check, as in the other commands, so a usage error is reported
  // without starting the application.
  start();
  std::cout << ReadAndDescribe(ReadInput(args[0]));
  return 0;
}

int Check(const std::vector<std::string>& args, const TStart& start) {
  // The flag counts in first place only: "check FILE --write" has two arguments with write false,
  // and ends as a usage error.
  const bool write = !args.empty() && args[0] == "--write";
  if (args.size() != (write ? 2u : 1u)) throw TUsageError{"check takes one FILE"};
  start();
  const std::string data = ReadInput(args.back());
  if (write) {
    // The text is dropped; what matters is that an error in reading or writing leaves as an
    // exception, which main turns into status 1.
    ReadAndDescribe(data);
  } else {
    // Constructing the object is the whole check. The return below is reached only when no
    // exception was thrown.
    const TReadComponents components(data);
  }
  return 0;
}

// The flags may stand anywhere among the arguments, and the last one wins: "--text a b --binary"
// writes binary. What is not one of the two flags counts as a file.
int Convert(const std::vector<std::string>& args, const TStart& start) {
  std::optional<TDescriptionFormat> format;
  std::vector<std::string> files;
  for (const std::string& a : args) {
    if (a == "--text") {
      format = TDescriptionFormat::Text;
    } else if (a == "--binary") {
      format = TDescriptionFormat::Binary;
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 2) throw TUsageError{"convert takes IN and OUT"};
  // The extension is consulted only without a flag, so "--text a.bin b.bin" writes text into
  // b.bin.
  if (!format) format = FormatOfExtension(files[1]);
  if (!format) throw TUsageError{"cannot tell the encoding of " + files[1] + " (use .dfm, .bin, --text or --binary)"};
  start();
  // The input is whole in memory before the output is begun, and it must outlive the callback
  // below, which holds it by reference.
  const std::string input = ReadInput(files[0]);
  RemoveTemporaryOnStop();
  // The parser feeds the sink directly, with no components in between; this is why the command
  // table asks for TNeeds::Nothing. A syntax error found midway leaves through
  // WriteDescriptionFile as an exception.
  WriteDescriptionFile(files[1], *format, [&](TDescriptionSink& out) { ParseDescription(input, out); });
  return 0;
}

// Options and files may come in any order, so the loop only collects and checks single values.
// Rules that join several options wait until all arguments have been seen.
int Render(const std::vector<std::string>& args, const TStart& start) {
  TRenderSize size;
  std::optional<TPathFrames> frames;
  std::optional<double> fps;
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--size" || a == "--scale" || a == "--path" || a == "--fps") {
      // Tested before the index moves, so an option in last place is a usage error rather than a
      // read past the end.
      if (i + 1 == args.size()) throw TUsageError{a + " takes a value"};
      // The increment consumes the value, and the loop never sees it as an argument of its own. A
      // value may thus begin with a dash, as in "--path -1..1".
      const std::string& value = args[++i];
      if (a == "--path") {
        const auto range = ParsePathRange(value);
        if (!range) throw TUsageError{"--path takes FROM..TO, two times with FROM at most TO, not '" + value + "'"};
        // The rate stays 0 until the loop is over, because --fps may come before or after --path.
        frames = TPathFrames{range->first, range->second, 0.0};
      } else if (a == "--fps") {
        fps = ParseFramesPerSecond(value);
        if (!fps) throw TUsageError{"--fps takes a number above 0, at most 1000, not '" + value + "'"};
      } else if (a == "--size") {
        size.Size = ParseRenderSize(value);
        if (!size.Size) throw TUsageError{"--size takes WxH, 1 to 65536 pixels a side, not '" + value + "'"};
      } else {
        size.Scale = ParseRenderScale(value);
        if (!size.Scale) throw TUsageError{"--scale takes a number above 0, at most 64, not '" + value + "'"};
      }
    } else {
      files.push_back(a);
    }
  }
  if (size.Size && size.Scale) throw TUsageError{"render takes --size or --scale, not both"};
  // True when exactly one of the two was given. Past this line, frames being set means that fps is
  // set too, which the dereference below relies on.
  if (frames.has_value() != fps.has_value()) throw TUsageError{"--path and --fps go together"};
  if (frames) {
    if (files.size() != 2) throw TUsageError{"render --path takes FILE and DIR"};
    frames->Fps = *fps;
    start();
    return RenderPath(files[0], ReadInput(files[0]), files[1], *frames, size);
  }
  if (files.size() != 2) throw TUsageError{"render takes FILE and OUT.png"};
  start();
  const std::string data = ReadInput(files[0]);
  // The models the description names by relative names are beside it; the folder holds for this read only.
  struct TBaseFolder {
    // The path is made absolute first because a bare "a.dfm" has no parent: run in /work it
    // becomes /work/a.dfm, and the folder is /work.
    explicit TBaseFolder(const std::string& file) {
      TOGLModel::SetDefaultBaseFolder(std::filesystem::absolute(file).parent_path().string());
    }
    // Runs when RenderViews throws as well, so the setting is undone before main's handlers report
    // the error.
    ~TBaseFolder() { TOGLModel::SetDefaultBaseFolder(""); }
  } folder(files[0]);
  return RenderViews(files[0], data, files[1], size);
}

}  // namespace

// Finds the command in the table, answers help requests, then runs it inside one try block, so
// that each kind of failure becomes a message and an exit status here and the commands need no
// error output of their own.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    (args.empty() ? std::cerr : std::cout) << kUsage;
    return args.empty() ? 2 : 0;
  }
  const std::string command = args[0];
  // From here on args holds the command's own arguments; the counts the commands check leave out
  // its name.
  args.erase(args.begin());
  // One row per command. Needs is handed to PrepareApplication when the command calls start, and
  // Help serves both --help and usage errors.
  struct TCommand {
    const char* Name;
    int (*Run)(const std::vector<std::string>&, const TStart&);
    TNeeds Needs;
    const char* Help;
  };
  // Converting works on the encodings alone; checking and dumping make
  // components, off screen and quietly; rendering draws.
  static const TCommand kCommands[] = {{"dump", Dump, TNeeds::OffscreenGui, kDumpHelp},
                                       {"convert", Convert, TNeeds::Nothing, kConvertHelp},
                                       {"check", Check, TNeeds::OffscreenGui, kCheckHelp},
                                       {"render", Render, TNeeds::Display, kRenderHelp}};
  const TCommand* cmd = nullptr;
  for (const TCommand& c : kCommands) {
    if (command == c.Name) cmd = &c;
  }
  if (!cmd) {
    std::cerr << "oglform: unknown command '" << command << "'\n" << kUsage;
    return 2;
  }
  // Answered before anything is started or read, so help works without a display.
  if (WantsHelp(args)) {
    std::cout << cmd->Help;
    return 0;
  }
  // The file a read error is in: the first file argument of every command.
  std::string source;
  for (const std::string& a : args) {
    if (a.rfind("--", 0) != 0) {
      source = a;
      break;
    }
  }
  // Outlives every component a command makes.
  std::unique_ptr<QApplication> application;
  // Handlers are tried from top to bottom, so the order matters: std::bad_alloc derives from
  // std::exception and would get the general message if that handler stood first.
  try {
    // The command decides when this callback runs. It stores the application in main's variable,
    // so the application is still there after the command has returned or thrown.
    return cmd->Run(args, [&] { application = PrepareApplication(cmd->Needs, argc, argv); });
  } catch (const TUsageError& e) {
    std::cerr << "oglform " << command << ": " << e.Message << "\n" << cmd->Help;
    return 2;
  } catch (const EReadError& e) {
    // A text error follows the file name and a bare colon, as in "a.dfm:" and then the message; a
    // binary one gets a space after the colon.
    std::cerr << source << (e.Position().IsText ? ":" : ": ") << e.what() << "\n";
    return 1;
  } catch (const Exception& e) {
    std::cerr << "oglform " << command << ": " << e.what() << "\n";
    return 1;
  } catch (const std::bad_alloc&) {
    // The last resort: one line and a failure, never terminate's abort.
    std::cerr << "oglform: out of memory\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "oglform " << command << ": " << e.what() << "\n";
    return 1;
  }
}
