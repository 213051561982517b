#pragma once

#include <QString>

#include <boost/noncopyable.hpp>

namespace orvo {
namespace config_toolkit {

// The answer of a new-file question, handed from the prompt to the file
// manager that creates the file. Subclasses add what their kind of file
// needs.
class KvOpenNewFileData : boost::noncopyable
{
public:
    KvOpenNewFileData(int result, const QString &filePath) : result(result), filePath(filePath) { }
    virtual ~KvOpenNewFileData() = default;

    // 1 when the user accepted (QDialog::Accepted), 0 when cancelled.
    int result;
    QString filePath;
};

} // namespace config_toolkit
} // namespace orvo
