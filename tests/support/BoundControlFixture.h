#pragma once

#include "ControlWindow.h"
#include "DataSetChain.h"
#include "RecordingMessageBoxes.h"
#include "TestDatabase.h"
#include "data/SqlConnection.h"

#include <memory>

class QLineEdit;

// What the tests of the data-aware controls share: for each test a fresh
// database with the program's connection on it, the message boxes
// recorded and the program's display locale; a dataset chain to bind the
// controls to, and a window to show them in.
struct BoundControlFixture {
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<SqlConnection> con;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<DataSetChain> chain;
    std::unique_ptr<ControlWindow> window;
    QLineEdit* other = nullptr; // the window's unbound editor, to take the focus

    ClientDataSet* ds() { return chain->data.get(); }

    // A new window, not shown yet, holding the control.
    void holdInWindow(QWidget* control);

    // From a test's init() and cleanup().
    void setUp();
    void tearDown();
};
