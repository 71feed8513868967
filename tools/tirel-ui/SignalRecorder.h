// tools/tirel-ui/SignalRecorder.h
// Prints `signal NAME()` for every argument-free signal a dialog class declares.
#pragma once

#include <QObject>

#include <functional>
#include <string>

// One receiver per watched signal: the signal's name and where to print it.
class SignalRecorder : public QObject {
    Q_OBJECT
public:
    SignalRecorder(QObject* sender, const QByteArray& signature, std::function<void(const std::string&)> print);

    // Watches the signals declared from `base` down to the object's own class.
    static void WatchSignals(QObject* sender, const QMetaObject& base, std::function<void(const std::string&)> print);

public slots:
    void fire();

private:
    std::string m_line;
    std::function<void(const std::string&)> m_print;
};
