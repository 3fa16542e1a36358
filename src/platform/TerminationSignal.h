#pragma once

#include <QObject>

class QSocketNotifier;

// The signals that end a desktop session's programs, SIGTERM (a workstation
// logging out or shutting down) and SIGHUP, brought into the event loop: the
// handler only writes the signal's number into a socket pair, and the loop
// then emits received(), where the program closes its window as its close
// button does. One instance per process; it puts the default handlers back
// when it goes.
class TerminationSignal : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignal(QObject* parent = nullptr);
    ~TerminationSignal() override;

signals:
    void received(int signal);

private:
    void readSignals();

    QSocketNotifier* m_notifier = nullptr;
};
