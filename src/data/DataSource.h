#pragma once

#include <QObject>

#include <functional>
#include <utility>
#include <vector>

class ClientDataSet;

// What screen controls bind to: announces every change of the dataset's
// rows, current record and state.
class DataSource : public QObject {
    Q_OBJECT
public:
    DataSource(const QString& objectName, ClientDataSet* dataSet, QObject* parent = nullptr);
    ~DataSource() override;

    ClientDataSet* dataSet() const { return m_dataSet; }
    void setDataSet(ClientDataSet* dataSet);

    // A post asks bound controls to write their pending text first. These
    // handlers run directly (not through a signal) so a conversion error
    // reaches the operation that posted.
    int addUpdateHandler(std::function<void()> handler);
    void removeUpdateHandler(int id);
    void runUpdateHandlers();

signals:
    void dataSetChanged();          // opened, closed, re-read
    void recordChanged(int column); // current record moved (-1) or one column changed
    void stateChanged();
    void rowInserted(int row);
    void rowRemoved(int row);

private:
    friend class ClientDataSet;
    ClientDataSet* m_dataSet = nullptr;
    std::vector<std::pair<int, std::function<void()>>> m_updateHandlers;
    int m_nextHandler = 1;
};
