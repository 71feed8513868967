// bench/bench_HotListFile.cpp
// Reads and writes a hot-list file of 10,000 entries in folders five deep, with descriptions.
#include "hotlist/file/HotListFileReader.h"
#include "hotlist/file/HotListWriter.h"
#include "hotlist/items/HotListItem.h"
#include "hotlist/items/HotListRoots.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

namespace {

// 400 top folders, each the head of a chain five folders deep; every folder holds four
// bookmarks: 400 * (5 + 20) = 10,000 entries.
void BuildTree(HotListRoots& roots)
{
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    int entry = 0;
    for (int group = 0; group < 400; ++group) {
        HotListItem* parent = roots.mainRoot();
        for (int level = 0; level < 5; ++level) {
            parent = roots.newFolder(parent, QStringLiteral("Folder %1").arg(entry), when, when,
                                     QStringLiteral("Description of folder %1 at level %2").arg(entry).arg(level));
            ++entry;
            for (int b = 0; b < 4; ++b, ++entry)
                roots.newBookmark(parent, QStringLiteral("Bookmark %1").arg(entry),
                                  QStringLiteral("http://www.example.com/pages/%1/index.html").arg(entry), when,
                                  when.addSecs(entry),
                                  QStringLiteral("Description of bookmark %1, a page worth keeping").arg(entry));
        }
    }
}

QByteArray FileBytes()
{
    HotListRoots roots;
    BuildTree(roots);
    HotListWriter writer(&roots, "ISO-8859-1");
    return writer.fileBytes(writer.hotListText(roots.mainRoot()));
}

void BM_ReadHotListFile(benchmark::State& state)
{
    const QByteArray bytes = FileBytes();
    for (auto _ : state) {
        HotListRoots roots;
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        HotListFileReader reader;
        reader.setCodeset("ISO-8859-1");
        benchmark::DoNotOptimize(reader.read(&buffer, &roots, nullptr));
        state.PauseTiming();
        roots.rebuild();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ReadHotListFile)->Unit(benchmark::kMillisecond);

// The whole write: text, encoding, the temporary file, its sync and the rename.
void BM_WriteHotListFile(benchmark::State& state)
{
    HotListRoots roots;
    BuildTree(roots);
    QTemporaryDir directory;
    const QString path = directory.filePath("tirel.adr");
    HotListWriter writer(&roots, "ISO-8859-1");
    qint64 bytes = 0;
    for (auto _ : state) {
        QString error;
        // A changed tree each time, so the writer never finds the same file on disk.
        roots.mainRoot()->childItems().first()->setName(QString::number(state.iterations()));
        benchmark::DoNotOptimize(writer.writeHotListFile(path, roots.mainRoot(), &error, &bytes));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}
BENCHMARK(BM_WriteHotListFile)->Unit(benchmark::kMillisecond);

// The text and its bytes alone, without the file.
void BM_WriteHotListText(benchmark::State& state)
{
    HotListRoots roots;
    BuildTree(roots);
    HotListWriter writer(&roots, "UTF-8");
    for (auto _ : state)
        benchmark::DoNotOptimize(writer.fileBytes(writer.hotListText(roots.mainRoot())));
}
BENCHMARK(BM_WriteHotListText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
