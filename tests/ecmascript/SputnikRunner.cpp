// tests/ecmascript/SputnikRunner.cpp
// Runs the Sputnik conformance suite on the engine in parallel worker processes and compares with the expected-failure list.
//
// Usage: sputnik-runner --suite DIR --expected FILE [--jobs N] [--verbose] [--failures] [FILTER...]
//
// Every test file of DIR/tests/Conformance is run as the suite's own runner
// does: lib/framework.js first, each $INCLUDE("name"); replaced by the
// library file (environment.js made for the local zone), and $ERROR, $FAIL
// and $PRINT renamed to the framework's functions. A test passes when it
// ends without an uncaught error; one whose text holds @negative passes when
// it ends with a syntax error or an uncaught error. A crash, a sanitizer
// report or a hang is never a pass.
//
// The run prints "sputnik: K of N pass (E expected failures)" and then one
// line per surprise: "unexpected failure: PATH" (with the reason on the next
// line) or "now passes: PATH". It exits 1 on any surprise. With FILTER
// arguments only the tests whose path holds one of them run, and the list
// is compared for those alone. --failures prints every failing test with its
// reason (PATH  reason), for writing the list; --verbose also prints passes.
#include "lang/ecmascript/ES_EngineAPI.h"
#include "lang/ecmascript/HostObject.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int32_t kSliceSteps = 10000;
constexpr int32_t kLanguageVersion = 4;
// Interpreter steps a test may take; the largest tests of the suite need a
// few million. Past this the test fails as "step limit".
constexpr int64_t kStepLimit = 20000000;
// How much slower than an optimised build this runner's engine is: a test at
// the step limit takes about 0.6 s optimised, 14 s under the sanitizers.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlowdown = 30;
#elif !defined(NDEBUG)
constexpr int kSlowdown = 5;
#else
constexpr int kSlowdown = 1;
#endif
// Wall-clock time a worker may spend on one test before it is killed: a
// guard against a hang outside the interpreter's steps, found in seconds in an
// optimised build (with room for a loaded machine).
constexpr int kTestSeconds = 5 * kSlowdown;

struct Options {
    std::string suite;
    std::string expected;
    int jobs = 0;
    bool verbose = false;
    bool failures = false;
    std::vector<std::string> filters;
};

struct TestCase {
    std::string path;  // relative to tests/Conformance
    bool negative = false;
};

// How one test ended.
struct Outcome {
    bool done = false;
    bool pass = false;
    bool fatal = false;  // crash or hang: never an expected failure
    std::string reason;
};

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The suite's runner drops the leading comment lines of included files and
// of the test itself.
std::string StripHeader(std::string text)
{
    while (text.compare(0, 2, "//") == 0 && text.find('\n') != std::string::npos)
        text.erase(0, text.find('\n') + 1);
    size_t start = text.find_first_not_of(" \t\r\n\f\v");
    return start == std::string::npos ? std::string() : text.substr(start);
}

// ---- environment.js: the local zone's offset and daylight-saving rule ----

bool IsDst(time_t t)
{
    struct tm fields;
    localtime_r(&t, &fields);
    return fields.tm_isdst > 0;
}

struct tm LocalFields(time_t t)
{
    struct tm fields;
    localtime_r(&t, &fields);
    return fields;
}

// A moment within one second of a change of daylight saving between start
// and end, found by halving.
time_t FindChange(time_t start, time_t end)
{
    while (end - start > 1) {
        time_t middle = start + (end - start) / 2;
        if (IsDst(middle) == IsDst(start))
            start = middle;
        else
            end = middle;
    }
    return start + (end - start) / 2;
}

std::string EnvironmentScript()
{
    time_t now = std::time(nullptr);
    const time_t month = 30 * 24 * 60 * 60;
    time_t before = now - 4 * month, after = now + 4 * month;
    // The standard offset: that of a moment without daylight saving.
    time_t standard = !IsDst(now) ? now : !IsDst(before) ? before : after;
    long offset_hours = LocalFields(standard).tm_gmtoff / 3600;
    std::ostringstream out;
    if (IsDst(now) == IsDst(before) && IsDst(now) == IsDst(after)) {
        // No daylight saving: a rule whose start and end are one moment.
        out << "var $DST_end_hour = 0;\nvar $DST_end_minutes = 0;\nvar $DST_end_month = 0;\n"
               "var $DST_end_sunday = 'first';\nvar $DST_start_hour = 0;\nvar $DST_start_minutes = 0;\n"
               "var $DST_start_month = 0;\nvar $DST_start_sunday = 'first';\n";
    } else {
        time_t first = IsDst(now) != IsDst(before) ? FindChange(before, now) : FindChange(now, after);
        time_t second = FindChange(first + 3 * month, first + 9 * month);
        time_t start = first, end = second;
        if (IsDst(first - 1) && !IsDst(first + 1))
            start = second, end = first;
        auto hour = [](time_t t) { return LocalFields(t - 1).tm_hour + 1; };
        auto minutes = [](time_t t) { return (LocalFields(t - 1).tm_min + 1) % 60; };
        auto sunday = [](time_t t) { return LocalFields(t).tm_mday > 15 ? "'last'" : "'first'"; };
        out << "var $DST_end_hour = " << hour(end) << ";\n"
            << "var $DST_end_minutes = " << minutes(end) << ";\n"
            << "var $DST_end_month = " << LocalFields(end).tm_mon << ";\n"
            << "var $DST_end_sunday = " << sunday(end) << ";\n"
            << "var $DST_start_hour = " << hour(start) << ";\n"
            << "var $DST_start_minutes = " << minutes(start) << ";\n"
            << "var $DST_start_month = " << LocalFields(start).tm_mon << ";\n"
            << "var $DST_start_sunday = " << sunday(start) << ";\n";
    }
    out << "var $LocalTZ = " << offset_hours << ";";
    return out.str();
}

// ---- building a test's source ----

class SourceBuilder {
public:
    explicit SourceBuilder(const fs::path& suite) : m_lib(suite / "lib") {}

    std::string Build(const std::string& raw)
    {
        std::string source = ReadText(m_lib / "framework.js") + StripHeader(raw);
        source = ReplaceIncludes(source);
        source = RenameSpecialCalls(source);
        return "var strict_mode = false; \n" + source;
    }

private:
    const std::string& Include(const std::string& name)
    {
        auto found = m_includes.find(name);
        if (found != m_includes.end())
            return found->second;
        std::string text;
        if (name == "environment.js")
            text = EnvironmentScript();
        else if (fs::exists(m_lib / name))
            text = StripHeader(ReadText(m_lib / name)) + "\n";
        return m_includes[name] = text;
    }

    // $INCLUDE("name"); with the name free of quotes.
    std::string ReplaceIncludes(const std::string& source)
    {
        static const std::string kOpen = "$INCLUDE(\"";
        std::string out;
        size_t at = 0;
        for (;;) {
            size_t open = source.find(kOpen, at);
            if (open == std::string::npos)
                break;
            size_t name_start = open + kOpen.size();
            size_t close = source.find("\");", name_start);
            size_t line_end = source.find('\n', name_start);
            if (close == std::string::npos || (line_end != std::string::npos && line_end < close)) {
                out.append(source, at, name_start - at);
                at = name_start;
                continue;
            }
            out.append(source, at, open - at);
            out += Include(source.substr(name_start, close - name_start));
            at = close + 3;
        }
        out.append(source, at, std::string::npos);
        return out;
    }

    // $NAME( with NAME upper-case letters: ERROR and FAIL become testFailed,
    // PRINT testPrint; other names stay.
    static std::string RenameSpecialCalls(const std::string& source)
    {
        std::string out;
        out.reserve(source.size());
        size_t i = 0;
        while (i < source.size()) {
            if (source[i] == '$') {
                size_t j = i + 1;
                while (j < source.size() && source[j] >= 'A' && source[j] <= 'Z')
                    ++j;
                if (j > i + 1 && j < source.size() && source[j] == '(') {
                    std::string key = source.substr(i + 1, j - i - 1);
                    const char* name = key == "ERROR" || key == "FAIL" ? "testFailed"
                        : key == "PRINT"                               ? "testPrint"
                                                                       : nullptr;
                    if (name) {
                        out += name;
                        i = j;
                        continue;
                    }
                }
            }
            out += source[i++];
        }
        return out;
    }

    fs::path m_lib;
    std::map<std::string, std::string> m_includes;
};

// ---- running one test in the worker ----

std::string g_last_message;

void ErrorCallback(const char* message, void*)
{
    g_last_message = message ? message : "";
}

std::string OneLine(std::string text)
{
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    if (text.size() > 200)
        text = text.substr(0, 200) + "...";
    return text;
}

// The text of an uncaught thrown value.
std::string ThrownText(const ES_HostValue& thrown)
{
    switch (thrown.tag) {
    case ES_HostValue::HV_OBJECT: {
        ES_HostValue text;
        ES_GetProperty(thrown.value.object, "message", &text);
        std::string message = text.tag == ES_HostValue::HV_STRING ? text.value.string : "";
        ES_GetProperty(thrown.value.object, "name", &text);
        std::string name = text.tag == ES_HostValue::HV_STRING ? text.value.string : "";
        if (message.empty())
            message = g_last_message;
        return name.empty() ? message : name + ": " + message;
    }
    case ES_HostValue::HV_UNDEFINED:
        return "undefined (" + g_last_message + ")";
    case ES_HostValue::HV_NULL:
        return "null";
    case ES_HostValue::HV_BOOLEAN:
        return thrown.value.boolean ? "true" : "false";
    case ES_HostValue::HV_STRING:
        return thrown.value.string;
    case ES_HostValue::HV_NUMBER: {
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", thrown.value.number);
        return text;
    }
    default:
        return "?";
    }
}

// "pass" or the reason it did not pass.
std::string RunTest(const std::string& source, bool negative)
{
    ES_Object* global = ES_CreateGlobalObject();
    if (!global)
        return "out of memory";
    ES_TextPiece piece = {source.data(), uint32_t(source.size())};
    uint32_t line = 0, column = 0;
    std::string failure;
    ES_Program* program = ES_CompileProgram(global, &piece, 1, &line, &column);
    if (!program) {
        failure = "syntax error at line " + std::to_string(line) + " column " + std::to_string(column);
    } else {
        ES_Context* context = ES_CreateContext(global, nullptr, kLanguageVersion, nullptr);
        g_last_message.clear();
        int result = 3;
        if (context && ES_StartProgram(global, context, program)) {
            int64_t steps = 0;
            do {
                result = ES_RunSlice(context, kSliceSteps, false);
                steps += kSliceSteps;
            } while (result == 0 && steps < kStepLimit);
        }
        if (result == 0) {
            failure = "step limit";
        } else if (result == 3) {
            ES_HostValue thrown;
            ES_GetResult(context, &thrown);
            failure = "uncaught: " + ThrownText(thrown);
        }
        ES_DeleteContext(context);
        ES_DeleteProgram(program);
    }
    ES_DeleteGlobalObject(global);
    if (negative) {
        if (failure.empty())
            return "ended without the error it expects";
        return failure == "step limit" ? failure : "pass";
    }
    return failure.empty() ? "pass" : failure;
}

bool WriteAll(int fd, const std::string& text)
{
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= size_t(n);
    }
    return true;
}

// Reads test numbers, one a line, and answers "number reason" lines.
[[noreturn]] void WorkerMain(int commands, int answers, const fs::path& suite, const std::vector<TestCase>& tests)
{
    ES_SetHostCallbacks(HostObject::InterfaceTable(), &ErrorCallback);
    SourceBuilder builder(suite);
    const fs::path root = suite / "tests" / "Conformance";
    FILE* in = fdopen(commands, "r");
    char line[64];
    while (in && std::fgets(line, sizeof line, in)) {
        size_t index = std::strtoul(line, nullptr, 10);
        if (index >= tests.size())
            break;
        const TestCase& test = tests[index];
        std::string reason = RunTest(builder.Build(ReadText(root / test.path)), test.negative);
        if (!WriteAll(answers, std::to_string(index) + " " + OneLine(reason) + "\n"))
            break;
    }
    // A normal exit, so the sanitizers check for leaks.
    std::exit(0);
}

// ---- the parent: workers, results and the list ----

struct Worker {
    pid_t pid = -1;
    int commands = -1;
    int answers = -1;
    long running = -1;  // test number in progress
    std::chrono::steady_clock::time_point started;
    std::string pending;  // answer bytes without a line end yet
};

class Pool {
public:
    Pool(const fs::path& suite, const std::vector<TestCase>& tests, std::vector<Outcome>& outcomes)
        : m_suite(suite),
          m_tests(tests),
          m_outcomes(outcomes)
    {
    }

    // Runs the tests of the queue; false when a worker ended badly.
    bool Run(std::vector<size_t> queue, int jobs)
    {
        m_queue = std::move(queue);
        std::reverse(m_queue.begin(), m_queue.end());
        std::vector<Worker> workers(size_t(std::max(1, jobs)));
        for (Worker& worker : workers)
            if (!m_queue.empty() && !Start(worker))
                return false;
        for (;;) {
            std::vector<pollfd> fds;
            std::vector<Worker*> owners;
            for (Worker& worker : workers)
                if (worker.pid > 0) {
                    fds.push_back({worker.answers, POLLIN, 0});
                    owners.push_back(&worker);
                }
            if (fds.empty())
                break;
            int ready = poll(fds.data(), fds.size(), 1000);
            if (ready < 0 && errno != EINTR)
                return false;
            for (size_t i = 0; i < fds.size(); ++i) {
                Worker& worker = *owners[i];
                if (fds[i].revents & (POLLIN | POLLHUP | POLLERR))
                    Read(worker);
                else if (worker.running >= 0 &&
                         std::chrono::steady_clock::now() - worker.started > std::chrono::seconds(kTestSeconds))
                    Kill(worker, "no answer within " + std::to_string(kTestSeconds) + " seconds");
            }
        }
        return m_clean;
    }

private:
    bool Start(Worker& worker)
    {
        int to_worker[2], from_worker[2];
        if (pipe(to_worker) != 0)
            return false;
        if (pipe(from_worker) != 0) {
            close(to_worker[0]);
            close(to_worker[1]);
            return false;
        }
        std::fflush(stdout);
        pid_t pid = fork();
        if (pid < 0)
            return false;
        if (pid == 0) {
            // The other workers' pipe ends stay with the parent alone, so
            // that closing a command pipe ends its worker.
            for (int fd : m_parent_fds)
                close(fd);
            close(to_worker[1]);
            close(from_worker[0]);
            WorkerMain(to_worker[0], from_worker[1], m_suite, m_tests);
        }
        close(to_worker[0]);
        close(from_worker[1]);
        worker.pid = pid;
        m_parent_fds.insert(to_worker[1]);
        m_parent_fds.insert(from_worker[0]);
        worker.commands = to_worker[1];
        worker.answers = from_worker[0];
        worker.pending.clear();
        worker.running = -1;
        return Next(worker);
    }

    // Hands the worker its next test, or closes its command pipe so it ends.
    bool Next(Worker& worker)
    {
        if (m_queue.empty()) {
            m_parent_fds.erase(worker.commands);
            close(worker.commands);
            worker.commands = -1;
            worker.running = -1;
            return true;
        }
        size_t index = m_queue.back();
        m_queue.pop_back();
        worker.running = long(index);
        worker.started = std::chrono::steady_clock::now();
        if (!WriteAll(worker.commands, std::to_string(index) + "\n")) {
            m_queue.push_back(index);
            worker.running = -1;
            return false;
        }
        return true;
    }

    void Read(Worker& worker)
    {
        char buffer[4096];
        ssize_t n = read(worker.answers, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            return;
        if (n <= 0) {
            Finish(worker, "");
            return;
        }
        worker.pending.append(buffer, size_t(n));
        size_t end;
        while ((end = worker.pending.find('\n')) != std::string::npos) {
            std::string line = worker.pending.substr(0, end);
            worker.pending.erase(0, end + 1);
            size_t blank = line.find(' ');
            size_t index = std::strtoul(line.c_str(), nullptr, 10);
            if (blank == std::string::npos || index >= m_outcomes.size())
                continue;
            std::string reason = line.substr(blank + 1);
            Outcome& outcome = m_outcomes[index];
            outcome.done = true;
            outcome.pass = reason == "pass";
            outcome.reason = reason;
            Next(worker);
        }
    }

    // The worker's answers ended: reap it; a test it was running crashed.
    void Finish(Worker& worker, const std::string& why)
    {
        m_parent_fds.erase(worker.answers);
        close(worker.answers);
        if (worker.commands >= 0) {
            m_parent_fds.erase(worker.commands);
            close(worker.commands);
            worker.commands = -1;
        }
        int status = 0;
        waitpid(worker.pid, &status, 0);
        worker.pid = -1;
        std::string how = !why.empty() ? why
            : WIFSIGNALED(status)      ? "crashed with signal " + std::to_string(WTERMSIG(status))
            : WEXITSTATUS(status) != 0 ? "worker exited with status " + std::to_string(WEXITSTATUS(status))
                                       : "";
        if (worker.running >= 0) {
            Outcome& outcome = m_outcomes[size_t(worker.running)];
            outcome.done = true;
            outcome.pass = false;
            outcome.fatal = true;
            outcome.reason = how.empty() ? "worker ended" : how;
            worker.running = -1;
            if (!m_queue.empty() && !Start(worker))
                m_clean = false;
        } else if (!how.empty()) {
            // Ended badly after its last test: a leak or a report at exit.
            std::printf("worker %s after its last test (a sanitizer report at exit?)\n", how.c_str());
            m_clean = false;
        }
    }

    void Kill(Worker& worker, const std::string& why)
    {
        kill(worker.pid, SIGKILL);
        Finish(worker, why);
    }

    fs::path m_suite;
    const std::vector<TestCase>& m_tests;
    std::vector<Outcome>& m_outcomes;
    std::vector<size_t> m_queue;
    std::set<int> m_parent_fds;
    bool m_clean = true;
};

// PATH, two or more blanks, reason; # starts a comment line.
bool ReadExpected(const std::string& file, std::map<std::string, std::string>& expected)
{
    std::ifstream in(file);
    if (!in)
        return false;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        size_t gap = line.find("  ");
        if (gap == std::string::npos || line.find_first_not_of(' ', gap) == std::string::npos) {
            std::printf("%s:%d: not PATH  reason\n", file.c_str(), number);
            return false;
        }
        expected[line.substr(0, gap)] = line.substr(line.find_first_not_of(' ', gap));
    }
    return true;
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--suite" && i + 1 < argc)
            options.suite = argv[++i];
        else if (arg == "--expected" && i + 1 < argc)
            options.expected = argv[++i];
        else if (arg == "--jobs" && i + 1 < argc)
            options.jobs = std::atoi(argv[++i]);
        else if (arg == "--verbose")
            options.verbose = true;
        else if (arg == "--failures")
            options.failures = true;
        else if (!arg.empty() && arg[0] == '-')
            return false;
        else
            options.filters.push_back(arg);
    }
    return !options.suite.empty();
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: sputnik-runner --suite DIR [--expected FILE] [--jobs N] [--verbose] "
                     "[--failures] [FILTER...]\n");
        return 64;
    }
    signal(SIGPIPE, SIG_IGN);
    const fs::path suite = options.suite;
    const fs::path root = suite / "tests" / "Conformance";
    std::vector<TestCase> tests;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // The suite's runner takes files ending in ".js" exactly.
        if (!entry.is_regular_file() || entry.path().extension() != ".js")
            continue;
        std::string path = fs::relative(entry.path(), root).generic_string();
        bool wanted = options.filters.empty();
        for (const std::string& filter : options.filters)
            wanted = wanted || path.find(filter) != std::string::npos;
        if (!wanted)
            continue;
        TestCase test;
        test.path = path;
        test.negative = ReadText(entry.path()).find("@negative") != std::string::npos;
        tests.push_back(test);
    }
    std::sort(tests.begin(), tests.end(), [](const TestCase& a, const TestCase& b) { return a.path < b.path; });
    if (tests.empty()) {
        std::printf("sputnik: no tests found under %s\n", root.c_str());
        return 1;
    }

    std::map<std::string, std::string> expected;
    if (!options.expected.empty() && !ReadExpected(options.expected, expected)) {
        std::printf("sputnik: cannot read the expected-failure list %s\n", options.expected.c_str());
        return 1;
    }

    int jobs = options.jobs > 0 ? options.jobs : int(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
    std::vector<Outcome> outcomes(tests.size());
    std::vector<size_t> queue(tests.size());
    for (size_t i = 0; i < tests.size(); ++i)
        queue[i] = i;
    Pool pool(suite, tests, outcomes);
    bool clean = pool.Run(queue, jobs);

    size_t passes = 0, expected_failures = 0;
    std::vector<std::string> surprises;
    std::set<std::string> ran;
    for (size_t i = 0; i < tests.size(); ++i) {
        const TestCase& test = tests[i];
        const Outcome& outcome = outcomes[i];
        ran.insert(test.path);
        bool listed = expected.count(test.path) > 0;
        if (!outcome.done) {
            surprises.push_back("unexpected failure: " + test.path + "\n    not run");
        } else if (outcome.pass) {
            ++passes;
            if (listed)
                surprises.push_back("now passes: " + test.path);
            if (options.verbose)
                std::printf("pass: %s\n", test.path.c_str());
        } else if (listed && !outcome.fatal) {
            ++expected_failures;
        } else {
            surprises.push_back("unexpected failure: " + test.path + "\n    " + outcome.reason);
        }
        if (options.failures && outcome.done && !outcome.pass)
            std::printf("%s  %s\n", test.path.c_str(), outcome.reason.c_str());
    }
    // Listed tests that are gone from the suite, when the whole suite ran.
    if (options.filters.empty())
        for (const auto& entry : expected)
            if (!ran.count(entry.first))
                surprises.push_back("listed but not in the suite: " + entry.first);

    std::printf("sputnik: %zu of %zu pass (%zu expected failures)\n", passes, tests.size(), expected_failures);
    for (const std::string& line : surprises)
        std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    return surprises.empty() && clean ? 0 : 1;
}
