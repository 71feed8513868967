// url/registry/MailInformation.h
// The texts of a message being written to a mailto address.
#pragma once

#include <optional>
#include <string>

struct MailInformation {
    std::optional<std::string> from;
    std::optional<std::string> to;
    std::optional<std::string> cc;
    std::optional<std::string> bcc;
    std::optional<std::string> subject;
    std::optional<std::string> body;
    std::optional<std::string> extra;
};
