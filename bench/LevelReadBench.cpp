// One level read (query and parse) from the shipped level database:
// through a warm connection, through a fresh DataLevel (the way the game
// controller reads), and the row conversion alone.

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "game/data/DataLevel.h"
#include "game/data/SQLiteDB.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A private writable directory holding the working copy, and the level ids.
class LevelBenchFiles {
public:
    // Points the global FileUtils at the built assets and at the temporary directory first, and
    // only then makes the DataLevel that reads the ids, so the paths are in place for it.
    LevelBenchFiles()
    {
        // mkdtemp replaces the XXXXXX in the string's own buffer, so the pattern has to be a
        // mutable string. On failure m_dir stays empty.
        std::string pattern = (std::filesystem::temp_directory_path() / "pelmora-levelbench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            m_dir = pattern;
        }
        pe::FileUtils& files = pe::FileUtils::getInstance();
        files.setResourceRoots({std::string(PELMORA_BINARY_DIR) + "/assets"});
        files.setSearchPaths({});
        files.setWritablePath(m_dir);

        DataLevel data;
        SQLiteDB* db = data.getLevelDB();
        // Ascending order makes ids().back() the highest id. Without a database or a successful
        // query the list stays empty, which each benchmark reports as an error.
        if (db && db->ExcuteSelect("SELECT Id FROM levels ORDER BY Id;")) {
            while (db->Next()) {
                m_ids.push_back(std::stol(db->ColomnData(0)));
            }
            db->Release();
        }
    }
    ~LevelBenchFiles()
    {
        std::error_code ec;
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the program.
        std::filesystem::remove_all(m_dir, ec);
    }

    const std::vector<long>& ids() const { return m_ids; }

private:
    std::string m_dir;
    std::vector<long> m_ids;
};

LevelBenchFiles& benchFiles()
{
    // Built on the first call and destroyed at exit, so the benchmarks share one directory and one
    // id list.
    static LevelBenchFiles files;
    return files;
}

// Reads the shipped levels in turn, one per iteration, through
// read(id, level).
template <typename Read>
void readEachLevel(benchmark::State& state, Read read)
{
    const std::vector<long>& ids = benchFiles().ids();
    if (ids.empty()) {
        state.SkipWithError("no shipped levels");
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        _Level_Data_ level;
        if (!read(ids[next], level)) {
            state.SkipWithError("level read failed");
            break;
        }
        benchmark::DoNotOptimize(level);
        // Wraps round to the first level: with three ids the order is 0, 1, 2, 0.
        next = (next + 1) % ids.size();
    }
}

void BM_LevelReadWarm(benchmark::State& state)
{
    DataLevel data;
    readEachLevel(state, [&data](long id, _Level_Data_& level) { return data.getLevelDataFromDB(id, level); });
}
BENCHMARK(BM_LevelReadWarm);

void BM_LevelReadFreshDataLevel(benchmark::State& state)
{
    // The DataLevel is a temporary inside the timed call, so making and destroying it count
    // towards each read.
    readEachLevel(state, [](long id, _Level_Data_& level) { return DataLevel().getLevelDataFromDB(id, level); });
}
BENCHMARK(BM_LevelReadFreshDataLevel);

void BM_LevelRowConversion(benchmark::State& state)
{
    const std::vector<long>& ids = benchFiles().ids();
    DataLevel data;
    // Fetched once before the loop, which leaves only the conversion to be timed.
    const pe::Value row = ids.empty() ? pe::Value() : data.getDictFromDB(ids.back());
    if (row.isNull()) {
        state.SkipWithError("no shipped levels");
        return;
    }
    for (auto _ : state) {
        _Level_Data_ level;
        benchmark::DoNotOptimize(DataLevel::levelDataFromRow(row, level));
        benchmark::DoNotOptimize(level);
    }
}
BENCHMARK(BM_LevelRowConversion);

} // namespace

BENCHMARK_MAIN();
