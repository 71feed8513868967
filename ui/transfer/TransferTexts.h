// ui/transfer/TransferTexts.h
// The texts and progress steps a transfer row shows, worked out from its byte counts, rate and times.
#pragma once

#include <QString>
#include <QtGlobal>

// Figures are 64-bit: a download may pass 4 GB. Each function is pure, so the rows and the
// tests share one set of rules.
namespace TransferTexts {

// The step of the ten-segment bar, 0..9, or -1 while the total is not known.
int ProgressStep(qint64 loaded, qint64 total);
// Bytes per second over the whole seconds since the start; 0 in the first second.
qint64 Rate(qint64 loaded, qint64 elapsedMs);
// " 512 bytes", " 1.5Kb", " 2.25Mb": the row's amount loaded.
QString LoadedText(qint64 loaded);
// "900 Bytes/Sec", "1.00Kb/Sec", "2.00Mb/Sec".
QString SpeedText(qint64 rate);
// Empty without a total or a rate; else "1 second", "N seconds", "MM:SS" or "HH:MM:SS".
QString TimeRemainingText(qint64 loaded, qint64 total, qint64 rate);
// "Unknown", "N Bytes", "1.00Kb (1025 bytes", "5.00Mb (5242880 bytes".
QString SizeText(qint64 total);
// "N Bytes", "1.00Kb (1025 bytes)", "5.00Mb (5242880 bytes)".
QString TransferredText(qint64 loaded);

}  // namespace TransferTexts
