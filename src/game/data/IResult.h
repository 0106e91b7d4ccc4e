#pragma once

#include <string>

// The rows of one query, read column by column. A connection serves as the
// result of its own last query, so a result stays valid only until the next
// query on that connection or until Release.
class IResult {
public:
    virtual ~IResult() = default;

    virtual int GetColumnCount() = 0;
    // The name of column i; empty outside 0..count-1.
    virtual std::string NextColomnName(int i) = 0;
    // Steps to the next row; true while a row is available.
    virtual bool Next() = 0;
    // The text of column i of the current row; empty outside 0..count-1 and for SQL NULL.
    virtual std::string ColomnData(int i) = 0;
    // Ends the query; the result must not be read afterwards.
    virtual void Release() = 0;
};
