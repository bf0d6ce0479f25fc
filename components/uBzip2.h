#pragma once
// The bzip2 wrapper of the backups: compresses one stream into another, or
// decompresses one, while a small borderless window shows the progress.
// Before compressing it gives the user ten seconds to change the block and
// buffer sizes with two sliders; decompression starts at once.
#include "platform/core/Component.h"
#include "platform/core/Exceptions.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <bzlib.h>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

class QIODevice;
class QLabel;
class QProgressBar;
class QSlider;
class QWidget;
class TForm;
class TTimer;

// The six stream functions the wrapper uses.
struct TBzip2Api {
    int (*bzCompressInit)(bz_stream*, int blockSize100k, int verbosity, int workFactor) = nullptr;
    int (*bzCompress)(bz_stream*, int action) = nullptr;
    int (*bzCompressEnd)(bz_stream*) = nullptr;
    int (*bzDecompressInit)(bz_stream*, int verbosity, int small) = nullptr;
    int (*bzDecompress)(bz_stream*) = nullptr;
    int (*bzDecompressEnd)(bz_stream*) = nullptr;
};

// An error of bzip2 or of the streams during an operation; Code is the
// wrapper's code of the bzip2 result (0 for a stream error).
class EBzip2Error : public Exception {
public:
    EBzip2Error(const QString& message, int code) : Exception(message), Code(code) {}
    int Code;
};

class Tbzip2 : public QObject, public TComponent {
    Q_OBJECT
public:
    explicit Tbzip2(TComponent* owner = nullptr, const QString& name = QString());
    ~Tbzip2() override;

    int BlockSize() const { return blockSize_; }
    void SetBlockSize(int value);
    int BufferSize() const { return bufferSize_; }
    void SetBufferSize(int value);
    QColor Culoare() const { return culoare_; }
    void SetCuloare(const QColor& value);

    // Whether Comprima first shows its window with the countdown; false
    // compresses at once, without a window (work no one watches).
    bool Numaratoare = true;

    // Compresses the whole input, from its beginning, into the output at its
    // position; returns once done and the window has closed. Raises
    // EBzip2Error on any error, after cleaning up.
    void Comprima(QIODevice& input, QIODevice& output);
    // For a caller that compresses in pieces with ComprimaBloc: the window's
    // countdown (when Numaratoare), after which the block size is the one the
    // user left; returns at once otherwise.
    void Numara();
    // `size` bytes as one whole bzip2 stream at the block size. Uses nothing
    // else of the component, so several threads may call it at once; the
    // streams written one after another make an archive that Decomprima and
    // the bzip2 command read whole. Raises EBzip2Error.
    QByteArray ComprimaBloc(const char* data, qsizetype size) const;
    // Decompresses the whole input, from its beginning, into the output at
    // its position: every bzip2 stream in it, one after another (as parallel
    // compressors write them). A damaged, foreign or cut archive, or bytes
    // after the last stream that are not one, raise EBzip2Error; the output
    // keeps what was written before.
    void Decomprima(QIODevice& input, QIODevice& output);
    // The archive `arhiva` (held in memory) decompressed on several threads
    // at once, one bzip2 stream to a thread, and handed in order, a piece at
    // a time, to `primeste` on the calling thread with how far into
    // `arhiva` the decompression had read for it (the progress). No window and nothing
    // else of the component is used, so that it runs on any thread; memory
    // stays bounded (a few megabytes a thread) whatever the streams hold. A
    // damaged, foreign or cut archive raises EBzip2Error, naming the stream
    // where it is, once the text before the damage has been handed over;
    // what `primeste` raises stops the threads and reaches the caller.
    // `sfarsitFlux` (when given) is told, in the same order, where in
    // `arhiva` each stream ended.
    void DecomprimaInParalel(const QByteArray& arhiva,
                             const std::function<void(const char*, qsizetype, qint64)>& primeste,
                             const std::function<void(qint64)>& sfarsitFlux = {}) const;
    // Where the bzip2 streams of `arhiva` begin (the first at 0), as the
    // decompression finds them.
    static std::vector<qsizetype> InceputuriFluxuri(const QByteArray& arhiva);

    // The wrapper's code for a bzip2 result: 0..4 and -1..-8 as they are,
    // any other value 5.
    static int CodEroareBzip(int code);

    // Whether the library was found when the component was created.
    bool LibraryLoaded() const { return api_.has_value(); }
    // Seconds left of the countdown before compressing.
    int Countdown() const { return countdown_; }

    // The library check at creation: the linked libbz2, or none when it is
    // unusable. Tests put another here (a missing or a failing library).
    static std::function<std::optional<TBzip2Api>()> LibraryLoader;
    static std::optional<TBzip2Api> LinkedLibrary();
    static const QString& LibraryMissingMessage();

    // The window and its parts.
    TForm* forma = nullptr;
    QWidget* pan = nullptr;
    QProgressBar* pb = nullptr;
    QLabel* lb = nullptr;
    QLabel* lbtrBuffer = nullptr;
    QLabel* lbtrBlock = nullptr;
    TTimer* tm = nullptr;
    TTimer* tmL = nullptr;
    QSlider* trBuffer = nullptr;
    QSlider* trBlock = nullptr;

private:
    void buildWindow();
    void countdown();
    void run(QIODevice* input, QIODevice* output);
    void placeWindow(int height);
    void tmTimer();
    void tmLTimer();
    void trBufferChange(int value);
    void trBlockChange(int value);
    void restartCountdown();
    void compress();
    void setProgressRange(qint64 size);
    void setProgress(qint64 position);
    const TBzip2Api& api() const;

    int blockSize_ = 1;
    int bufferSize_ = 32;
    QColor culoare_{0, 0, 0};
    std::optional<TBzip2Api> api_;
    bz_stream strm_{};
    QIODevice* input_ = nullptr;
    QIODevice* output_ = nullptr;
    int countdown_ = 10;
    int progressShift_ = 0;
    bool compressed_ = false;
    std::exception_ptr error_;
};
