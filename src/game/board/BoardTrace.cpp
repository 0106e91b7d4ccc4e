#include "game/board/BoardTrace.h"

#include "engine/scene/Director.h"
#include "game/board/Board_prototype.h"
#include "game/control/GameController.h"
#include "game/pieces/Cell.h"
#include "game/pieces/Coin.h"
#include "game/pieces/RealCoin.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

std::FILE*& traceFile()
{
    static std::FILE* file = nullptr;
    return file;
}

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

bool BoardTrace::open(const std::string& path)
{
    close();
    traceFile() = std::fopen(path.c_str(), "w");
    return traceFile() != nullptr;
}

void BoardTrace::close()
{
    if (traceFile())
        std::fclose(traceFile());
    traceFile() = nullptr;
}

bool BoardTrace::isOpen()
{
    return traceFile() != nullptr;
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
        if (!coin->getAttachedCell())
            continue;
        coins.push_back({coin->getTag() - board.getCoinTagBase(), coin->x, coin->y});
    }
    appendTuples(out, std::move(coins));

    std::vector<std::array<int, 2>> powered;
    for (const CellBase* cell : board.getCells()) {
        const auto* coin = dynamic_cast<const Coin*>(cell->getPlacedCoin());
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
    return static_cast<double>(director->getTotalFrames()) * director->getAnimationInterval();
}

void BoardTrace::writeLine(const std::string& text)
{
    std::FILE* file = traceFile();
    if (!file)
        return;
    std::fputs(text.c_str(), file);
    std::fputc('\n', file);
    std::fflush(file);
}

void BoardTrace::record(const Board_prototype& board, const char* event)
{
    if (traceFile())
        writeLine(line(board, event));
}
