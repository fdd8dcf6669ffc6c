#pragma once

#include "support/OfflineRender.h"

#include <string>
#include <vector>

namespace vastrel::audition
{
using test::Rendered;
using test::TimedMidi;

// What the preset audition prints about one rendered note: level, offset, brightness, pitch and
// the shape of its envelope, so that a preset can be judged without listening.
struct NoteMeasures
{
    double peak = 0.0;          // largest absolute sample, both channels
    double rms = 0.0;           // over the held part of the note
    double dc = 0.0;            // mean of the whole render, both channels
    double centroidHz = 0.0;    // spectral centroid of the held part
    double centroidMinHz = 0.0; // lowest and highest centroid of 40 ms frames while held
    double centroidMaxHz = 0.0;
    double pitchHz = 0.0;        // 0 when no period is found
    double pitchCents = 0.0;     // against the expected note (octave shift included)
    double fundamentalDb = -200; // the expected fundamental relative to the held part's RMS
    double attackMs = 0.0;       // time for the 5 ms RMS to reach 90 per cent of its largest value
    double levelDb[5] = {};      // 5 ms RMS at 20, 100, 300, 600 ms and at note-off, against its largest
    double releaseMs = 0.0;      // time after note-off until the 5 ms RMS is 60 dB below its largest
    double wobbleDb = 0.0;       // spread (max - min) of the 20 ms RMS in dB while held
    double decayDb = 0.0;        // RMS of the last 200 ms before note-off against 20 ... 120 ms
    double correlation = 1.0;    // of left and right while held
    bool finite = true;
};

struct NotePlan
{
    int note = 48;
    int velocity = 100;
    double holdSeconds = 1.0;
    double tailSeconds = 1.0;
    int modWheel = -1; // a controller 1 value sent before the note; -1 sends none
    int pressure = -1; // a channel-pressure value sent before the note; -1 sends none
};

// The mean of the two channels.
std::vector<float> monoOf(const Rendered& rendered);

std::vector<TimedMidi> eventsFor(const NotePlan& plan, double sampleRate);
NoteMeasures measureNote(const Rendered& rendered, const NotePlan& plan, double expectedHz);

// Pitch of a stretch of signal by the cumulative mean normalised difference (YIN); 0 when none.
double estimatePitch(const std::vector<float>& signal, size_t start, size_t length, double sampleRate, double minimumHz,
                     double maximumHz);

double noteToHz(double note);
std::string describe(const NoteMeasures& m);
} // namespace vastrel::audition
