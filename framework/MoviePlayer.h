#pragma once

#include <functional>
#include <memory>

#include "framework/RectControl.h"

namespace fw {

class Movie;

// A media player; the program's is hidden and plays sound only. `Play` is raised when playing
// starts and `Stop` when it stops: at the movie's end, after Stop, when another movie takes its
// place, and when the movie turns out not to be playable (no decoder, not audio, no sound
// device), so that a stopped player never looks as if it were playing.
class MoviePlayer : public RectControl {
public:
    MoviePlayer();
    ~MoviePlayer() override;

    const std::shared_ptr<fw::Movie>& Movie() const { return movie_; }
    // Takes the place of whatever the player held; a playing movie stops.
    void SetMovie(std::shared_ptr<fw::Movie> movie);
    bool Speaker() const { return speaker_; }
    void SetSpeaker(bool on);
    // Starts the movie; without one it does nothing.
    void Play();
    void Stop();

    const PropertyTable& Properties() const override;

    // What the backend player of the present movie and the audio output it plays into say, read
    // on the backend's own thread; `present` is false before the first movie, while the player
    // holds none, and when the backend does not answer within a few seconds. For tests.
    struct BackendReport {
        bool present = false;
        int mediaStatus = 0;  // QMediaPlayer::MediaStatus
        int error = 0;        // QMediaPlayer::Error
        bool muted = false;
        float volume = 0;
    };
    BackendReport Backend() const;

    // For tests: while set, each report that a backend sends to its player (opened, playing,
    // stopped, failed) is handed to `hold` on the backend's thread instead of being sent; the
    // report goes when its `send` is called, on any thread, even after the player has gone.
    using ReportHold = std::function<void(std::function<void()> send)>;
    static void HoldBackendReports(ReportHold hold);

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    struct Engine;
    Engine& EngineNow();

    std::unique_ptr<Engine> engine_;
    std::shared_ptr<fw::Movie> movie_;
    bool speaker_ = true;
};

}  // namespace fw
