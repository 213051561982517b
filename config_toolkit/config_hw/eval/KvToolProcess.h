#pragma once

#include <QProcess>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace eval {

// The process of one external tool. The tool is started as the leader of a
// process group of its own, so that whatever it starts in turn (a script's
// background jobs) can be ended with it: killing only the tool would leave
// those running on after the time limit or the design that asked for them.
// A tool that leaves its group on purpose is beyond reach, as any process
// that detaches itself is.
class KvToolProcess : public QProcess
{
public:
    explicit KvToolProcess(QObject *parent = nullptr);
    // A tool still running is ended with its whole group.
    ~KvToolProcess() override;
    KvToolProcess(const KvToolProcess &) = delete;
    KvToolProcess &operator=(const KvToolProcess &) = delete;

    // Kills the tool and every process of its group; the caller waits for
    // the tool's end as after kill(). Nothing happens once the tool has
    // ended: its group id may then name another group.
    void killGroup();

protected:
    void setupChildProcess() override;
};

} // namespace eval
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
