// Benchmarks of reading descriptions: text and binary throughput into
// components, the demonstration's own description, and the peak memory of
// `oglform check`, `oglform convert` and the widget's loadSettings on large
// and hostile inputs next to each one's start-up footprint.
//
// Needs no display: runs anywhere (bench/storedform_bench).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "components/OGLCam.h"
#include "platform/storedform/StoredForm.h"

extern const std::string_view kUnit1Description;

namespace {

// The camera's class registers itself in its object file; naming it links that in.
const bool kCameraLinked = (TOGLCamera::StaticClass(), true);

// A description as programs hold them, only larger: 400 cameras with the
// values a camera keeps, written again and again, about `bytes` of text.
std::string ManyCameras(std::size_t bytes) {
  constexpr int kCameras = 400;
  std::string text = "object Root: TOGLCamera\n";
  std::string values;
  for (int i = 0; values.size() * kCameras < bytes; ++i) {
    values += "    Tag = " + std::to_string(i * 7) +
              "\n"
              "    Position.Y = 0.20000000298023223877\n"
              "    Position.Z = 10.0\n"
              "    Rotation.X = -12.5\n"
              "    ViewNear = 0.10000000149011611938\n"
              "    ViewFar = 1000.0\n"
              "    ViewAngle = 45.0\n"
              "    Left = 160\n"
              "    Top = 24\n";
  }
  for (int i = 0; i < kCameras; ++i) text += "  object Cam" + std::to_string(i) + ": TOGLCamera\n" + values + "  end\n";
  return text + "end\n";
}

// Counts what a reader hands on, keeping nothing.
struct TNullSink final : TDescriptionSink {
  void BeginObject(std::string_view, std::string_view, const TSourcePos&) override {}
  void Value(std::string_view, const TStoredValue&, const TSourcePos&) override {}
  void EndObject() override {}
};

void Throughput(benchmark::State& state, const std::string& data, bool into_components) {
  benchmark::DoNotOptimize(kCameraLinked);
  for (auto _ : state) {
    if (into_components) {
      benchmark::DoNotOptimize(ReadNewComponent(data));
    } else {
      TNullSink sink;
      ParseDescription(data, sink);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

const std::string& LargeText() {
  static const std::string text = ManyCameras(16 << 20);
  return text;
}
const std::string& LargeBinary() {
  static const std::string binary = ConvertDescription(LargeText(), TDescriptionFormat::Binary);
  return binary;
}

void BM_ReadTextIntoComponents(benchmark::State& state) { Throughput(state, LargeText(), true); }
void BM_ParseText(benchmark::State& state) { Throughput(state, LargeText(), false); }
void BM_ReadBinaryIntoComponents(benchmark::State& state) { Throughput(state, LargeBinary(), true); }

// The main window's description built into the demonstration, as the reader
// goes through it (its form needs a window system to be made).
void BM_ParseDemoDescription(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ParseDescription(kUnit1Description));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kUnit1Description.size()));
}

// The high-water mark of a live process's resident memory (VmHWM), in KiB; 0 once it is gone.
long HighWaterKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  long kib = 0;
  while (status >> key) {
    if (key == "VmHWM:") {
      status >> kib;
      return kib;
    }
    status.ignore(1 << 10, '\n');
  }
  return 0;
}

// What is measured: a command on one input file.
enum class TCommand { Check, ConvertToBinary, ConvertToText, LoadSettings };

// The command's arguments for `input`; a conversion writes beside it.
std::vector<std::string> CommandLine(TCommand command, const std::string& input) {
  switch (command) {
    case TCommand::Check: return {OGLFORM_PATH, "check", input};
    case TCommand::ConvertToBinary: return {OGLFORM_PATH, "convert", "--binary", input, input + ".out"};
    case TCommand::ConvertToText: return {OGLFORM_PATH, "convert", "--text", input, input + ".out"};
    case TCommand::LoadSettings: return {LOAD_SETTINGS_PATH, input};
  }
  return {};
}

// The command in a process of its own; its peak resident memory in KiB.
// Sampled while it runs: the resource usage that wait reports would also count
// what the forking benchmark held, and the high-water mark only ever grows.
long CommandPeakKiB(TCommand command, const std::string& input, int* status) {
  const std::vector<std::string> args = CommandLine(command, input);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // Closed by the exec: before it, the child's figures are the benchmark's own.
  int exec_done[2];
  if (pipe2(exec_done, O_CLOEXEC) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    std::freopen("/dev/null", "w", stderr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(exec_done[1]);
  char byte;
  while (read(exec_done[0], &byte, 1) < 0 && errno == EINTR) {
  }
  close(exec_done[0]);
  long peak = 0;
  while (waitpid(pid, status, WNOHANG) == 0) {
    peak = std::max(peak, HighWaterKiB(pid));
    usleep(200);
  }
  std::remove((input + ".out").c_str());
  return peak;
}

std::string WriteInput(const std::string& name, const std::string& data) {
  const std::string path = "/tmp/storedform_bench-" + std::to_string(getpid()) + "-" + name;
  std::ofstream(path, std::ios::binary) << data;
  return path;
}

const char kTinyCamera[] = "object Cam: TOGLCamera\nend\n";
const char kTinySettings[] = "object Settings: TOGLWidgetSettings\nend\n";

// The command's footprint on a tiny input of its kind, measured once.
long StartupKiB(TCommand command) {
  static std::map<TCommand, long> measured;
  const auto found = measured.find(command);
  if (found != measured.end()) return found->second;
  int status = 0;
  const std::string tiny = WriteInput("tiny", command == TCommand::LoadSettings ? kTinySettings : kTinyCamera);
  const long kib = CommandPeakKiB(command, tiny, &status);
  std::remove(tiny.c_str());
  return measured[command] = kib;
}

// Peak memory above the command's start-up footprint, against the input's
// size. The goal: at most 4 times the input.
void PeakMemory(benchmark::State& state, TCommand command, const std::string& name, const std::string& data,
                int expected_exit) {
  const long startup = StartupKiB(command);
  const std::string path = WriteInput(name, data);
  long peak = 0;
  int status = 0;
  for (auto _ : state) peak = CommandPeakKiB(command, path, &status);
  std::remove(path.c_str());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != expected_exit) {
    state.SkipWithError("the command ended otherwise than expected");
    return;
  }
  state.counters["input_KiB"] = static_cast<double>(data.size() >> 10);
  state.counters["peak_above_startup_KiB"] = static_cast<double>(peak - startup);
  state.counters["ratio_to_input"] = static_cast<double>(peak - startup) * 1024.0 / static_cast<double>(data.size());
}
void PeakMemory(benchmark::State& state, const std::string& name, const std::string& data, int expected_exit) {
  PeakMemory(state, TCommand::Check, name, data, expected_exit);
}

std::string Repeated(std::string_view head, std::string_view piece, std::size_t count, std::string_view tail) {
  std::string out(head);
  out.reserve(head.size() + piece.size() * count + tail.size());
  for (std::size_t i = 0; i < count; ++i) out += piece;
  out += tail;
  return out;
}

void BM_CheckPeakLargeText(benchmark::State& state) { PeakMemory(state, "large.dfm", ManyCameras(32 << 20), 0); }
void BM_CheckPeakLargeBinary(benchmark::State& state) {
  PeakMemory(state, "large.bin", ConvertDescription(ManyCameras(32 << 20), TDescriptionFormat::Binary), 0);
}
// A syntax error at the first comma of 60 Mi: reported without reading on.
void BM_CheckPeakSetOfCommas(benchmark::State& state) {
  PeakMemory(state, "commas.dfm", Repeated("object Cam: TOGLCamera\n  Tag = [", ",", 60u << 20, "]\nend\n"), 1);
}
// 6 Mi values on one component, as many as the limit lets through.
void BM_CheckPeakManyValues(benchmark::State& state) {
  PeakMemory(state, "values.dfm", Repeated("object Cam: TOGLCamera\n", "Tag=1\n", 6u << 20, "end\n"), 0);
}
void BM_CheckPeakManyBinaryValues(benchmark::State& state) {
  const std::string text = Repeated("object Cam: TOGLCamera\n", "Tag=1\n", 6u << 20, "end\n");
  PeakMemory(state, "values.bin", ConvertDescription(text, TDescriptionFormat::Binary), 0);
}

// oglform convert: the cameras both ways, and a binary whose text is four
// times its size (strings of DEL, "#127" in text), which the output must not
// hold whole in memory.
void BM_ConvertPeakLargeTextToBinary(benchmark::State& state) {
  PeakMemory(state, TCommand::ConvertToBinary, "large.dfm", ManyCameras(32 << 20), 0);
}
void BM_ConvertPeakLargeBinaryToText(benchmark::State& state) {
  PeakMemory(state, TCommand::ConvertToText, "large.bin",
             ConvertDescription(ManyCameras(32 << 20), TDescriptionFormat::Binary), 0);
}
void BM_ConvertPeakGrowingBinaryToText(benchmark::State& state) {
  TStoredObject root;
  root.ClassName = "TA";
  for (int i = 0; i < 14; ++i)
    root.Entries.push_back({"S", TStoredValue::String(std::string(description_limits::kMaxString, '\x7F')), {}});
  PeakMemory(state, TCommand::ConvertToText, "del.bin", FormatDescription(root, TDescriptionFormat::Binary), 0);
}

// The widget's loadSettings: 3 Mi settings of the view (63 MiB of tiny
// entries), in text and binary, and the same with a refused value at its end.
std::string ManySettings(std::string_view last) {
  return Repeated("object Settings: TOGLWidgetSettings\n  object View: TOGLView\n", "    Lighting = False\n", 3u << 20,
                  std::string(last) + "  end\nend\n");
}
void BM_LoadSettingsPeakManyValues(benchmark::State& state) {
  PeakMemory(state, TCommand::LoadSettings, "settings.dfm", ManySettings(""), 0);
}
void BM_LoadSettingsPeakManyBinaryValues(benchmark::State& state) {
  PeakMemory(state, TCommand::LoadSettings, "settings.bin",
             ConvertDescription(ManySettings(""), TDescriptionFormat::Binary), 0);
}
void BM_LoadSettingsPeakRefusedAtTheEnd(benchmark::State& state) {
  PeakMemory(state, TCommand::LoadSettings, "refused.dfm", ManySettings("    Visible = False\n"), 1);
}

}  // namespace

BENCHMARK(BM_ParseDemoDescription)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTextIntoComponents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBinaryIntoComponents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckPeakLargeText)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CheckPeakLargeBinary)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CheckPeakSetOfCommas)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CheckPeakManyValues)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CheckPeakManyBinaryValues)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ConvertPeakLargeTextToBinary)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ConvertPeakLargeBinaryToText)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ConvertPeakGrowingBinaryToText)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LoadSettingsPeakManyValues)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LoadSettingsPeakManyBinaryValues)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LoadSettingsPeakRefusedAtTheEnd)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
