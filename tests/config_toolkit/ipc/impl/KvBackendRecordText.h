#pragma once

// A backend record's text form (printTo), for comparing records as a whole.

#include <sstream>
#include <string>

namespace kvtest {

template<typename Record>
std::string recordText(const Record &record)
{
    std::ostringstream out;
    record.printTo(out);
    return out.str();
}

} // namespace kvtest
