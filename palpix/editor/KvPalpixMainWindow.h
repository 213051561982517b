#pragma once

#include "config_toolkit/editor/KvMainWindowExt.h"

namespace orvo {
namespace palpix {

namespace common {
class KvTabWidget;
}

class KvConfiguration;

// The sensing editor's main window: the configuration-file window with the
// File and View menus, the toolbar, and one page per global property table
// of the configuration (general, SCV, MCV), each a read-only form that can
// be switched to the table's property grid.
class KvPalpixMainWindow : public config_toolkit::KvMainWindowExt
{
    Q_OBJECT

public:
    // The configuration is not owned and must outlive the window.
    explicit KvPalpixMainWindow(KvConfiguration *configuration, QWidget *parent = nullptr);
    ~KvPalpixMainWindow() override;

    KvPalpixMainWindow(const KvPalpixMainWindow &) = delete;
    KvPalpixMainWindow &operator=(const KvPalpixMainWindow &) = delete;

    // The base's set-up (actions, notice list, title), then the menus,
    // toolbar and pages over its actions. Called once, before startUp.
    void setUp(config_toolkit::KvConfigFileManager *manager);

    common::KvTabWidget *tabWidget() const { return m_tabs; }

private:
    void createMenus();
    void createToolBar();
    void createPages();

    KvConfiguration *m_configuration;
    common::KvTabWidget *m_tabs = nullptr;
};

} // namespace palpix
} // namespace orvo
