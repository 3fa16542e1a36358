#pragma once

#include <QProgressBar>

// A progress gauge: a maximum and a position that advances step by step.
class Gauge : public QProgressBar {
public:
    explicit Gauge(QWidget* parent = nullptr) : QProgressBar(parent)
    {
        setTextVisible(true);
        setRange(0, 100);
        setValue(0);
    }
    void setMinValue(int v) { setMinimum(v); }
    void setMaxValue(int v) { setMaximum(v); }
    void setProgress(int v) { setValue(v); }
    void addProgress(int step) { setValue(value() + step); }
    int progress() const { return value(); }
};
