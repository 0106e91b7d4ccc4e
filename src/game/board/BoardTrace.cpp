/*
 * Writes board events as JSON lines to one file that stays open between events. record has line
 * build the text and passes it to writeLine; both skip the work while the descriptor is -1. The
 * descriptor, the path and the failure flag are function-local statics, so the whole process
 * shares one trace and opening another closes the first. A failed write or close goes to fail,
 * which stops the tracing and ends the run through the application.
 */
#include "game/board/BoardTrace.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/OutputFile.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "game/board/Board_prototype.h"
#include "game/control/GameController.h"
#include "game/pieces/Cell.h"
#include "game/pieces/Coin.h"
#include "game/pieces/RealCoin.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// The open trace, or -1.
int& traceFile()
{
    static int fd = -1;
    return fd;
}

std::string& tracePath()
{
    static std::string path;
    return path;
}

bool& traceFailed()
{
    static bool failed = false;
    return failed;
}

// Takes the tuples by value, so sorting leaves the caller's data alone. Sorting makes the text
// independent of list order, which changes in play: cells are shuffled when they pop in and a
// dropped coin goes to the end of its list. {3,1,2} and {0,4,4} become [[0,4,4],[3,1,2]]; no
// tuples give [].
template <std::size_t N>
void appendTuples(std::string& out, std::vector<std::array<int, N>> tuples)
{
    std::sort(tuples.begin(), tuples.end());
    out += '[';
    for (std::size_t i = 0; i < tuples.size(); ++i) {
        if (i)
            out += ',';
        out += '[';
        for (std::size_t k = 0; k < N; ++k) {
            if (k)
                out += ',';
            out += std::to_string(tuples[i][k]);
        }
        out += ']';
    }
    out += ']';
}

} // namespace

bool BoardTrace::open(const std::string& path, std::string* why)
{
    close();
    // Reset only after close, which may itself set the flag for the previous trace.
    traceFailed() = false;
    std::string refused = pe::OutputFile::refusal(path, pe::OutputFile::Kind::Stream);
    if (refused.empty())
        refused = pe::OutputFile::dataFolderRefusal(path);
    if (!refused.empty()) {
        // The refusal text is a predicate without a subject, hence the "it" in front.
        if (why)
            *why = "it " + refused;
        return false;
    }
    // O_NOFOLLOW: a link put in the name's place after the check is not followed either.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (why)
            *why = std::strerror(errno);
        return false;
    }
    traceFile() = fd;
    tracePath() = path;
    return true;
}

void BoardTrace::close()
{
    // After a failure the descriptor is already -1, so a second close does nothing.
    if (traceFile() >= 0 && ::close(traceFile()) != 0 && !traceFailed())
        fail(std::strerror(errno));
    traceFile() = -1;
}

bool BoardTrace::isOpen()
{
    return traceFile() >= 0;
}

bool BoardTrace::hasFailed()
{
    return traceFailed();
}

void BoardTrace::fail(const std::string& reason)
{
    // The descriptor becomes -1 before the run is asked to end, so events still arriving meanwhile
    // write nothing and the notice is not repeated.
    traceFailed() = true;
    if (traceFile() >= 0)
        ::close(traceFile());
    traceFile() = -1;
    pe::notice("the trace %s could not be written (%s); tracing stopped, the run ends with status 1",
               tracePath().c_str(), reason.c_str());
    // An outside check of a trace with a gap would be wrong: the run ends.
    if (pe::Application* application = pe::Application::getInstance())
        application->quitWithFailure();
}

std::string BoardTrace::line(const Board_prototype& board, const char* event)
{
    const double seconds = gameSeconds();
    GameController* controller = GameController::getInstance();
    char head[160];
    std::snprintf(head, sizeof head, "{\"t\":%.3f,\"event\":\"%s\",\"level\":%u,\"moves\":%d,\"coins\":", seconds,
                  event, board.getLevelId(), controller->getModel().getMoveCount());
    std::string out = head;

    std::vector<std::array<int, 3>> coins;
    for (const pe::RefPtr<RealCoin>& coin : board.getCoins()) {
        // A coin without a cell has no position to report. Tags are written relative to the base,
        // the same numbering the hint steps use.
        if (!coin->getAttachedCell())
            continue;
        coins.push_back({coin->getTag() - board.getCoinTagBase(), coin->x, coin->y});
    }
    appendTuples(out, std::move(coins));

    std::vector<std::array<int, 2>> powered;
    for (const CellBase* cell : board.getCells()) {
        const auto* coin = dynamic_cast<const Coin*>(cell->getPlacedCoin());
        // A preview's powering coins are left out, so a line shows only what the coins really on
        // the board power.
        if (coin && coin->isPoweringCoin() && !coin->isPreview())
            powered.push_back({cell->x, cell->y});
    }
    out += ",\"powered\":";
    appendTuples(out, std::move(powered));

    // The solved event and the result dialog shown for it carry the stars.
    if (std::strcmp(event, "solved") == 0 || std::strcmp(event, "result") == 0)
        out += ",\"stars\":" + std::to_string(controller->getCurrentLevelRank() + 1);
    out += '}';
    return out;
}

double BoardTrace::gameSeconds()
{
    pe::Director* director = pe::Director::getInstance();
    // Counts frames rather than reading a clock, so a slow machine gives the same times: 90 frames
    // at 1/60 s are 1.5 s.
    return static_cast<double>(director->getTotalFrames()) * director->getAnimationInterval();
}

void BoardTrace::writeLine(const std::string& text)
{
    if (traceFile() < 0)
        return;
    // One write per line, so a killed run leaves whole lines.
    if (!pe::FileUtils::writeAll(traceFile(), text + '\n'))
        fail(std::strerror(errno));
}

void BoardTrace::record(const Board_prototype& board, const char* event)
{
    // Tested here as well as in writeLine, to avoid building a line nobody will read.
    if (traceFile() >= 0)
        writeLine(line(board, event));
}
