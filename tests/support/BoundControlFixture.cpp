#include "BoundControlFixture.h"

void BoundControlFixture::holdInWindow(QWidget* control)
{
    window = std::make_unique<ControlWindow>(control);
    other = window->other();
}

void BoundControlFixture::setUp()
{
    db = std::make_unique<TestDatabase>();
    con = db->connect();
    boxes = std::make_unique<RecordingMessageBoxes>();
    ClientDataSet::setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void BoundControlFixture::tearDown()
{
    window.reset();
    other = nullptr;
    chain.reset();
    boxes.reset();
    con.reset();
    db.reset();
}
