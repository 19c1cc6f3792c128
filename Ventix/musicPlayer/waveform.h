#pragma once

#include <QString>
#include <QVector>

// The outline of a recording for the wave plot: per time slice the highest and the lowest sample of
// all channels, as seconds against amplitude normalised to -1 .. 1. Empty for files that are not
// integer PCM WAV.
struct Waveform
{
    QVector<double> x;
    QVector<double> y;

    static Waveform read(const QString& path, int slices = 1500);
};
