/*
 * Reads and resets the screening controls that the record tables and browser pages share: one call
 * returns the window and place the user chose, the other puts the controls back to their start.
 */
#include "screeningcontrols.h"

#include "devicemanager.h"

#include <QDateTimeEdit>
#include <QDebug>
#include <QLineEdit>

#include <utility>

ScreeningRequest takeScreeningRequest(QDateTimeEdit* begin, QDateTimeEdit* end, QLineEdit* place)
{
    ScreeningRequest request{ begin->dateTime(), end->dateTime(), place->text() };
    qDebug() << "筛选" << request.begin << "到" << request.end << "测量名为：" << request.place << "通道号为："
             << DeviceManager::GetInstance()->m_currentChannel << "的数据";
    // A begin later than the end is swapped in the request and written back into both edits, so
    // the window shown matches the one screened.
    if (request.begin > request.end) {
        std::swap(request.begin, request.end);
        begin->setDateTime(request.begin);
        end->setDateTime(request.end);
    }
    return request;
}

void resetScreeningControls(QDateTimeEdit* begin, QDateTimeEdit* end, QLineEdit* place)
{
    begin->setDateTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    end->setDateTime(QDateTime::currentDateTime());
    place->clear();
}
