#pragma once

#include <qcustomplot.h>

#include <QVector>

// The waveform of the recording being played: seconds against normalised amplitude (-1 .. 1).
class MusicWavePlot : public QCustomPlot
{
    Q_OBJECT
public:
    explicit MusicWavePlot(QWidget* parent = nullptr);

    // Replaces the waveform with the given points.
    void setData(QVector<double>& x, QVector<double>& y);
    void clearLine();

private:
    QCPGraph* m_wave;
};
