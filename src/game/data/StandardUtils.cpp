#include "game/data/StandardUtils.h"

namespace StandardUtils {

void split(const std::string& text, char separator, std::vector<std::string>& out)
{
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            out.push_back(text.substr(start));
            return;
        }
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

} // namespace StandardUtils
