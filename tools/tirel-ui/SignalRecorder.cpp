// tools/tirel-ui/SignalRecorder.cpp
// Prints `signal NAME()` for every argument-free signal a dialog class declares.
#include "SignalRecorder.h"

#include <QMetaMethod>

// Prints a fixed line when a signal without parameters is emitted by a watched object.
// WatchSignals walks the object's meta-methods and connects each match to a new recorder, whose
// fire() hands the stored line to the print function. The recorders are children of the sender and
// are deleted with it.
SignalRecorder::SignalRecorder(QObject* sender, const QByteArray& signature,
                               std::function<void(const std::string&)> print)
    : QObject(sender),
      m_line("signal " + signature.toStdString()),
      m_print(std::move(print))
{
}

void SignalRecorder::fire()
{
    m_print(m_line);
}

void SignalRecorder::WatchSignals(QObject* sender, const QMetaObject& base,
                                  std::function<void(const std::string&)> print)
{
    const QMetaObject* meta = sender->metaObject();
    const QMetaMethod slot =
        SignalRecorder::staticMetaObject.method(SignalRecorder::staticMetaObject.indexOfSlot("fire()"));
    // Starts at base's own first method, so signals of classes above base are passed over, while
    // those of base and of classes derived from it are watched.
    for (int index = base.methodOffset(); index < meta->methodCount(); ++index) {
        const QMetaMethod method = meta->method(index);
        if (method.methodType() != QMetaMethod::Signal || method.parameterCount() != 0)
            continue;
        // One recorder per signal, because fire() receives nothing that tells which signal called
        // it.
        auto* recorder = new SignalRecorder(sender, method.methodSignature(), print);
        QObject::connect(sender, method, recorder, slot);
    }
}
