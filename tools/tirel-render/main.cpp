// tools/tirel-render/main.cpp
// tirel-render: the layout library from the command line: the font list, the output device and the view.
#include "core/memory/MemoryManager.h"
#include "core/prefs/Prefs.h"
#include "core/prefs/PrefsFile.h"
#include "core/prefs/PrefsServices.h"
#include "core/prefs/UiColors.h"
#include "doc/style/FontAttributesFactory.h"
#include "doc/style/QtSystemFontList.h"
#include "doc/style/StartupStyles.h"
#include "doc/style/Style.h"
#include "doc/style/StyleManager.h"
#include "doc/style/StylePrefsServices.h"
#include "layout/properties/LayoutRecordMaker.h"
#include "layout/devices/OffscreenDeviceView.h"
#include "layout/devices/FontAttributesMaker.h"
#include "layout/devices/HandCursor.h"
#include "layout/devices/OutputDevice.h"
#include "layout/devices/OutputDeviceOwner.h"
#include "layout/images/decoders/ImageFormats.h"
#include "tools/ToolPreferences.h"
#include "tools/tirel-render/DecodeRun.h"
#include "tools/tirel-render/DeviceTest.h"
#include "tools/tirel-render/LayoutRun.h"
#include "tools/tirel-render/StyleRun.h"
#include "tools/tirel-render/TextRun.h"

#include <QApplication>
#include <QCoreApplication>
#include <QBitmap>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Returns the exit status 2, so a caller can print the reason and leave in one return statement.
// With an empty message the usage text stands alone.
int Usage(const std::string& message = std::string())
{
    if (!message.empty())
        std::fprintf(stderr, "tirel-render: %s\n", message.c_str());
    std::fputs(
        "usage: tirel-render [--home DIR] [--set 'Section|Key=Value']... [--width PX] [--height PX] [--zoom PCT]\n"
        "                    [--fonts] [--device-test FILE.png] [--timeout S] [--style] [--steps]\n"
        "                    [--step-rows]\n"
        "                    [--chunks N | --random-chunks SEED] [--budget N] [--boxes] [--text] [--png FILE "
        "[--full]]\n"
        "                    [--at X,Y]... [--repeat N] [--type MIME] [URL|FILE]\n"
        "       tirel-render --decode URL|FILE [--chunks N | --random-chunks SEED] [--events] [--scale WxH]... "
        "[--no-crc]\n",
        stderr);
    return 2;
}

// Shares status 2 with Usage but leaves out the usage text, since the command line itself was well
// formed.
int NotBuilt(const std::string& option)
{
    std::fprintf(stderr, "tirel-render: %s is not built yet\n", option.c_str());
    return 2;
}

// Accepts text that is a decimal number to its last character and lies within low to high. "12x"
// fails because end stops at the x, and "" fails on the *text test. On failure *value keeps what
// it had, so a default survives. The bounds must fit in an int, or the cast would change the
// number.
bool ParseInt(const char* text, long low, long high, int* value)
{
    // strtol sets errno when the number does not fit in a long but does not clear it on success,
    // so an old error would otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (errno || !*text || *end || v < low || v > high)
        return false;
    *value = static_cast<int>(v);
    return true;
}

// What the command line asked for. main fills it and checks the combinations; Run and RunDecode
// then read it as const and copy the parts they need to complete.
struct Options {
    std::string home;
    std::vector<std::string> changes;
    int width = 800;
    int height = 600;
    int zoom = 100;
    bool fonts = false;
    std::string deviceTest;
    bool style = false;
    bool text = false;
    int timeout = 60;
    // How many times the page dumps run in this process (--repeat); 0: once, with no times.
    int repeat = 0;
    std::string address;
    // How the page is laid out and what the layout run prints (the file and the timeout are
    // the two above).
    LayoutRunOptions layout;
    bool decode = false;
    DecodeRunOptions decoding;
    // True when a layout dump was asked for. Settings such as the chunk size, the budget or --full
    // do not count, because they alter a dump and print nothing themselves. --step-rows counts
    // through steps, which main sets with it.
    bool LaysOut() const { return layout.steps || layout.boxes || !layout.at.empty() || !layout.png.empty(); }
    // Run dereferences its device for the fonts, the device test and the styles, so an option that
    // comes to need the device must be added here too, or the pointer stays null.
    bool UsesScreenDevice() const { return fonts || !deviceTest.empty() || style || LaysOut(); }
};

// The device's owner in the tool: the window's zoom, and a document whose display runs the
// device-test commands once.
class ToolOwner : public OutputDeviceOwner {
public:
    // Takes the address of the caller's pointer, not the device: the device wants its owner at
    // construction, so the owner has to exist first and sees the device once the pointer is filled
    // in.
    ToolOwner(int zoom, OutputDevice** device) : m_zoom(zoom), m_device(device) {}

    int GetWindowScale() const override { return m_zoom; }
    void DisplayDocument(int, int, int, int) override
    {
        // Before Arm is called, or while the device pointer is still null, a display request draws
        // nothing here.
        if (m_commands && *m_device) {
            RunDeviceCommands(**m_device, *m_commands, &m_out);
            // Forgetting the commands makes them run once per Arm; a further repaint would
            // otherwise append the same output again.
            m_commands = nullptr;
        }
    }
    // Keeps the pointer and not a copy, so the vector has to live until the commands have run.
    void Arm(const std::vector<DeviceCommand>* commands) { m_commands = commands; }
    const std::string& Output() const { return m_out; }

private:
    int m_zoom;
    OutputDevice** m_device;
    const std::vector<DeviceCommand>* m_commands = nullptr;
    std::string m_out;
};

// The middle value of the times; the mean of the two middle ones for an even count.
double MedianOf(std::vector<double> times)
{
    // The parameter is a copy, so sorting it leaves the caller's order of runs alone.
    std::sort(times.begin(), times.end());
    const size_t half = times.size() / 2;
    // Times 3, 1, 10, 2 sort to 1, 2, 3, 10; half is 2, so the result is (2 + 3) / 2 = 2.5. For
    // three times half is 1, the middle one. An empty vector must not be passed; the caller has at
    // least one time whenever each run succeeded.
    return times.size() % 2 ? times[half] : (times[half - 1] + times[half]) / 2;
}

// Installs the process-wide hooks, collects the requested dumps in one string, takes the hooks
// down again and then writes the string. Returns 2 for a bad script or bad preferences, 1 when the
// picture or standard output cannot be written, and otherwise the status of the page dumps. The
// caller must have a QApplication alive.
int Run(const Options& options)
{
    // The script comes from standard input and is parsed before any hook is installed, so a
    // malformed one can return at once with nothing to undo.
    std::vector<DeviceCommand> commands;
    if (!options.deviceTest.empty()) {
        // The extra parentheses around the first iterator keep this from being read as the
        // declaration of a function.
        const std::string script((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
        std::string error;
        if (!ParseDeviceScript(script, &commands, &error)) {
            std::fprintf(stderr, "tirel-render: %s\n", error.c_str());
            return 2;
        }
    }

    std::string error;
    // Preferences as tirel-prefs reads them; nothing is written.
    const ToolPreferences::Pointer prefs =
        ToolPreferences::Read(options.home, "/etc/tirelrc", "/etc/tirelrc.fixed", options.changes, &error);
    if (!prefs)
        return Usage(error);

    // Page images decode as in the program.
    const ImageFormats imageFormats;
    // Declared outside the block below so that it outlives the styles and the device made there;
    // the installed pointer is cleared at the end of the function while the object still exists.
    QtSystemFontList families;
    SystemFontList::Install(&families);
    FontAttributesFactory::Install(FontAttributesMaker::Shared());
    MemoryManager memory(0, 0);
    memory.SetLayoutRecordFactory(LayoutRecordMaker::Shared());
    // Dumps gather here and reach standard output in a single write at the end, after the
    // teardown.
    std::string out;
    int result = 0;
    {
        // The block bounds the lives of the manager, the services, the startup styles and the
        // device, so they are gone before the factories and the font list are uninstalled below
        // it.
        StyleManager manager;
        StylePrefsServices services;
        PrefsServices::Install(&services);
        // The preferences point the generic families once the manager exists.
        prefs->ReadAll();
        // Not read again here; the pointer holds the startup styles until the block ends. It is
        // declared after the manager, so it is destroyed before it.
        const std::unique_ptr<Style> global = CreateStartupStyles(manager, *prefs);
        UiColors colours(prefs->GetBackgroundColor());
        OutputDevice::SetInterfaceColours(&colours);

        // Stays null unless a screen device is made. The owner watches this variable, so it must
        // be declared before the owner and assigned after the device is built.
        OutputDevice* device = nullptr;
        ToolOwner owner(options.zoom, &device);
        // The tool's own screen device, for the dumps that read it: --text lays the page out on
        // a text device of its own, and a screen device would only be made, shown and painted.
        std::unique_ptr<OutputDevice> made;
        if (options.UsesScreenDevice()) {
            made = std::make_unique<OutputDevice>(&owner, 2);
            device = made.get();
            device->SetZoom(options.zoom);
            // The widget gets its size before UpdateSize is called, so the device is updated with
            // the requested width and height in place.
            device->GetViewWidget()->resize(options.width, options.height);
            device->UpdateSize();
        }

        if (options.fonts) {
            // A row holds the index, 1 for a fixed pitch family or 0 for another, and the name.
            // The name comes last because it may contain spaces.
            const std::vector<SystemFontFamily> list = families.GetFamilies();
            for (size_t i = 0; i < list.size(); ++i)
                out +=
                    "family " + std::to_string(i) + ' ' + (list[i].fixedPitch ? "1" : "0") + ' ' + list[i].name + '\n';
            const QCursor hand = HandCursor();
            const QBitmap picture = hand.bitmap();
            // The four numbers are the width and height of the cursor's bitmap, then the x and y
            // of its hot spot.
            out += "cursor hand " + std::to_string(picture.width()) + ' ' + std::to_string(picture.height()) + ' ' +
                std::to_string(hand.hotSpot().x()) + ' ' + std::to_string(hand.hotSpot().y()) + '\n';
            device->ResetFont();
            const FontAttributes* font = device->GetFontAttributes();
            out += "default " + std::to_string(font->GetPixelSize()) + ' ' + std::to_string(font->GetWeight()) + ' ' +
                font->GetFamily() + '\n';
        }

        // The page's dumps: the file read, converted, parsed, styled, laid out and written.
        auto pageRun = [&](std::string* pageOut) {
            int status = 0;
            // The dumps go in the fixed order style, text, layout, whatever the order of the
            // options. The first nonzero status keeps the later ones from starting and becomes the
            // result.
            if (options.style && status == 0)
                status = PrintComputedStyles(options.address, options.timeout, *prefs, *device, pageOut);
            if (options.text && status == 0)
                status = PrintDocumentText(options.address, options.timeout, *prefs, pageOut);
            if (options.LaysOut() && status == 0) {
                // The options are const and shared by repeated runs, so a copy takes the address,
                // timeout, window size and zoom that the command line keeps outside the layout
                // options.
                LayoutRunOptions layout = options.layout;
                layout.file = options.address;
                layout.timeoutSeconds = options.timeout;
                layout.windowWidth = options.width;
                layout.windowHeight = options.height;
                layout.zoom = options.zoom;
                status = LayoutRun(layout, *prefs).Run(*pageOut);
            }
            return status;
        };
        if (result == 0 && options.repeat == 0) {
            result = pageRun(&out);
        } else if (result == 0) {
            // Each run starts afresh; the last run's output is the one kept.
            std::vector<double> times;
            // Declared outside the loop so that the last run's output is still there to be
            // appended after it.
            std::string pageOut;
            for (int i = 1; i <= options.repeat; ++i) {
                pageOut.clear();
                // The steady clock does not jump when the system time is set. The span covers the
                // whole page run, the loading of the address included.
                const auto start = std::chrono::steady_clock::now();
                result = pageRun(&pageOut);
                const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
                // Leaving before push_back keeps the failed run out of the times; the nonzero
                // result then also suppresses the median.
                if (result != 0)
                    break;
                times.push_back(took.count());
                // Times go to standard error, so the dump on standard output is not mixed with
                // them.
                std::fprintf(stderr, "run %d %.3f\n", i, took.count());
            }
            if (result == 0)
                std::fprintf(stderr, "median %.3f\n", MedianOf(times));
            // A failed run's output (what it wrote before it stopped) is kept as a single run's.
            out += pageOut;
        }

        if (!options.deviceTest.empty()) {
            // Armed just before the grab, so that paints before this point cannot use the commands
            // up.
            owner.Arm(&commands);
            // grab() paints the viewport before it returns, so the owner's output is read after it
            // and not before.
            const QImage image = device->GetViewWidget()->viewport()->grab().toImage();
            out += owner.Output();
            // The format is named, so the picture is a PNG whatever the file's extension. A failed
            // save sets the result to 1, but the output gathered so far is still printed.
            if (!image.save(QString::fromLocal8Bit(options.deviceTest.c_str()), "PNG")) {
                std::fprintf(stderr, "tirel-render: cannot write %s\n", options.deviceTest.c_str());
                result = 1;
            }
        }

        // The device goes first, while its owner, the interface colours and the preference
        // services are still in place.
        made.reset();
        // The colours, the services and the manager are locals of this block, so pointers to them
        // held elsewhere are cleared before the closing brace destroys them.
        OutputDevice::SetInterfaceColours(nullptr);
        prefs->Store().DropChanges();
        PrefsServices::Install(nullptr);
        manager.SetPrefs(nullptr);
    }
    // These come off in the reverse of the order they were installed in.
    memory.SetLayoutRecordFactory(nullptr);
    FontAttributesFactory::Install(nullptr);
    SystemFontList::Install(nullptr);
    // Cleared so that the message reports an error of this write and not an older one. If the
    // failure leaves errno at 0, the message falls back to EIO.
    errno = 0;
    // Short output may still sit in the stdio buffer after fwrite succeeds, so a full disk can
    // show up at fflush; both are checked. A failure here returns 1 in place of the dumps' own
    // status.
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "tirel-render: cannot write standard output: %s\n", std::strerror(errno ? errno : EIO));
        return 1;
    }
    return result;
}

// Decoding needs no fonts, styles or screen: only the event loop an address's load runs in.
int RunDecode(const Options& options)
{
    // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so both
    // are named locals that outlast it.
    int qtArgc = 1;
    char name[] = "tirel-render";
    char* qtArgv[] = {name, nullptr};
    QCoreApplication application(qtArgc, qtArgv);
    std::string error;
    const ToolPreferences::Pointer prefs =
        ToolPreferences::Read(options.home, "/etc/tirelrc", "/etc/tirelrc.fixed", options.changes, &error);
    if (!prefs)
        return Usage(error);
    // --chunks and --random-chunks are parsed into the layout options for both modes, so decoding
    // picks them up from there. The seed fits in an int because main limits it to 1 << 30.
    DecodeRunOptions decoding = options.decoding;
    decoding.address = options.address;
    decoding.chunk = options.layout.chunk;
    decoding.seed = static_cast<int>(options.layout.seed);
    decoding.timeoutSeconds = options.timeout;
    std::string out;
    const int result = DecodeRun(decoding, *prefs, out);
    prefs->Store().DropChanges();
    errno = 0;
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "tirel-render: cannot write standard output: %s\n", std::strerror(errno ? errno : EIO));
        return 1;
    }
    return result;
}

}  // namespace

// Reads the arguments in one pass and then checks the combinations, which lets options come in any
// order. Both steps finish before a Qt application exists, so a usage error costs no start-up.
int main(int argc, char** argv)
{
    Options options;
    std::string notBuilt;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the option's value and moves i onto it, so the loop's own
        // increment steps past it. Returns false, with *v untouched, when the option is the last
        // argument.
        auto value = [&](const char** v) {
            if (i + 1 >= argc)
                return false;
            *v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (arg == "--home") {
            if (!value(&v))
                return Usage();
            options.home = v;
        } else if (arg == "--set") {
            if (!value(&v))
                return Usage();
            options.changes.push_back(v);
        } else if (arg == "--width" || arg == "--height") {
            if (!value(&v) || !ParseInt(v, 1, 16384, arg == "--width" ? &options.width : &options.height))
                return Usage(arg + " wants a number of pixels from 1 to 16384");
        } else if (arg == "--type") {
            if (!value(&v) || !*v)
                return Usage("--type wants a MIME type");
            options.layout.mimeType = v;
        } else if (arg == "--zoom") {
            if (!value(&v) || !ParseInt(v, 20, 1000, &options.zoom))
                return Usage("--zoom wants a percent from 20 to 1000");
        } else if (arg == "--fonts") {
            options.fonts = true;
        } else if (arg == "--device-test") {
            if (!value(&v) || !*v)
                return Usage();
            options.deviceTest = v;
        } else if (arg == "--timeout") {
            if (!value(&v) || !ParseInt(v, 1, 86400, &options.timeout))
                return Usage("--timeout wants a number of seconds from 1 to 86400");
        } else if (arg == "--style") {
            options.style = true;
        } else if (arg == "--chunks" || arg == "--random-chunks") {
            int n = 0;
            // A chunk size starts at 1, since 0 counts as not given in the test below, while 0 is
            // a usable seed and a negative one counts as not given.
            if (!value(&v) || !ParseInt(v, arg == "--chunks" ? 1 : 0, 1 << 30, &n))
                return Usage(arg + " wants a number");
            if (arg == "--chunks")
                options.layout.chunk = static_cast<size_t>(n);
            else
                options.layout.seed = n;
            // Tested after either option, so the clash is found in whichever order the two are
            // written.
            if (options.layout.chunk && options.layout.seed >= 0)
                return Usage("--chunks and --random-chunks exclude each other");
        } else if (arg == "--budget") {
            if (!value(&v) || !ParseInt(v, 0, 1 << 30, &options.layout.budget))
                return Usage("--budget wants a number of elements (0: no limit)");
        } else if (arg == "--steps") {
            options.layout.steps = true;
        } else if (arg == "--step-rows") {
            // The rows belong to the steps dump, so asking for them turns that dump on as well.
            options.layout.steps = true;
            options.layout.stepRows = true;
        } else if (arg == "--boxes") {
            options.layout.boxes = true;
        } else if (arg == "--png") {
            if (!value(&v) || !*v)
                return Usage();
            options.layout.png = v;
        } else if (arg == "--full") {
            options.layout.full = true;
        } else if (arg == "--at") {
            int x = 0, y = 0;
            // Without a value comma is null and the ParseInt calls are skipped. For "10,-20" the
            // text before the comma gives 10 and the text after it gives -20; "1,2,3" fails
            // because the second number does not end at the string's end.
            const char* comma = value(&v) ? std::strchr(v, ',') : nullptr;
            if (!comma || !ParseInt(std::string(v, comma).c_str(), INT32_MIN, INT32_MAX, &x) ||
                !ParseInt(comma + 1, INT32_MIN, INT32_MAX, &y))
                return Usage("--at wants a document point X,Y");
            options.layout.at.emplace_back(x, y);
        } else if (arg == "--repeat") {
            if (!value(&v) || !ParseInt(v, 1, 1000000, &options.repeat))
                return Usage("--repeat wants a number of runs from 1 to 1000000");
        } else if (arg == "--text") {
            options.text = true;
        } else if (arg == "--decode") {
            options.decode = true;
        } else if (arg == "--events") {
            options.decoding.events = true;
        } else if (arg == "--no-crc") {
            options.decoding.crc = false;
        } else if (arg == "--scale") {
            int w = 0, h = 0;
            // "64x32" splits at the first x into 64 and 32. The option may be repeated, and the
            // sizes keep the order given.
            const char* by = value(&v) ? std::strchr(v, 'x') : nullptr;
            if (!by || !ParseInt(std::string(v, by).c_str(), 0, 32767, &w) || !ParseInt(by + 1, 0, 32767, &h))
                return Usage("--scale wants WIDTHxHEIGHT, each from 0 to 32767");
            options.decoding.scales.emplace_back(w, h);
        } else if (!arg.empty() && arg[0] == '-') {
            // A leading dash marks an option even for "-" alone, so a file whose name begins with
            // one has to be written as ./-name.
            return Usage("unknown option " + arg);
        } else if (!options.address.empty()) {
            return Usage("one URL or FILE at most");
        } else {
            options.address = arg;
        }
    }
    if (!notBuilt.empty())
        return NotBuilt(notBuilt);
    // These settings belong to decoding alone, so giving one without --decode is refused instead
    // of being silently ignored.
    const bool decodeOnly = options.decoding.events || !options.decoding.crc || !options.decoding.scales.empty();
    if (decodeOnly && !options.decode)
        return Usage("--events, --scale and --no-crc want --decode");
    if (options.decode) {
        if (options.address.empty())
            return Usage("--decode wants a URL or FILE");
        // Decoding returns without reaching Run, so a dump asked for alongside it would not be
        // printed. Shared settings such as --timeout and --chunks are still accepted.
        if (options.fonts || !options.deviceTest.empty() || options.style || options.text || options.LaysOut())
            return Usage("--decode goes alone");
        // Must come before the QApplication below: RunDecode makes its own QCoreApplication, and a
        // process may hold one application object at a time.
        return RunDecode(options);
    }
    if ((options.style || options.text) && options.address.empty())
        return Usage(std::string(options.style ? "--style" : "--text") + " wants a URL or FILE");
    if (options.LaysOut() && options.address.empty())
        return Usage("--steps, --boxes, --at and --png want a URL or FILE");
    // --repeat times the page dumps only; the font list and the device test run once, outside the
    // timed part.
    if (options.repeat && !options.style && !options.text && !options.LaysOut())
        return Usage("--repeat wants --style, --text or a layout dump");
    if (options.layout.full && options.layout.png.empty())
        return Usage("--full wants --png FILE");
    // An address is only laid out for the dumps that are built.
    if (!options.address.empty() && !options.style && !options.text && !options.LaysOut())
        return NotBuilt("URL|FILE");
    // Nothing was asked for. With an address present the test above has already answered, so this
    // is the bare command or one with settings alone.
    if (!options.fonts && options.deviceTest.empty() && !options.style && !options.text && !options.LaysOut())
        return Usage();
    // Qt picks its platform plugin when the application is constructed, so this has to be set
    // first. The offscreen plugin needs no display; a value already in the environment is
    // respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt is given the program name alone, so options that Qt would interpret itself, -style among
    // them, cannot reach it from this command line.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);
    return Run(options);
}
