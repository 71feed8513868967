// tools/tirel-render/DeviceTest.h
// The device-test script: commands read from a text, run through an output device inside one paint.
#pragma once

#include <string>
#include <vector>

class OutputDevice;

// One parsed command: its name, its numbers and the rest of the line as text.
struct DeviceCommand {
    std::string name;
    std::vector<long long> numbers;
    std::string text;
    int line = 0;
};

// Parses the script; false with "line N: TEXT" in `error` at the first line that does not parse.
bool ParseDeviceScript(const std::string& script, std::vector<DeviceCommand>* commands, std::string* error);
// Runs the commands through the device (which must be painting); the lines they print are added
// to `out`.
void RunDeviceCommands(OutputDevice& device, const std::vector<DeviceCommand>& commands, std::string* out);
