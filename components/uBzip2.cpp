/*
 * Compresses and decompresses bzip2 data through a table of library functions, with a progress
 * window around the device-to-device work. Compression goes through run(), which compresses at
 * once or shows a modal countdown whose timer does it; an error met there waits in error_ until
 * run() throws it again. Decompression reads a device stream by stream on the calling thread, or
 * cuts an archive held in memory into pieces that worker threads decode and the caller receives in
 * order. The window methods share strm_ and the timers, so they must not overlap on one object;
 * ComprimaBloc and DecomprimaInParalel keep their stream state local.
 */
#include "components/uBzip2.h"

#include "platform/core/Application.h"
#include "platform/ui/Actions.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIODevice>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QThread>
#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr int kBzWidth = 500;
constexpr int kBzCountdownSeconds = 10;

QString bzCountdownText(int seconds) { return QString::number(seconds) + QStringLiteral(" sec pana incep ......"); }
QString bzBufferText(int kb) { return QStringLiteral("Buffer de memorie: ") + QString::number(kb) + u'k'; }
QString bzBlockText(int level) { return QStringLiteral("Nivel compresie: ") + QString::number(level); }

// Code 5, which this code uses for unknown results and for calls that make no progress, has no
// case of its own and gets the default text.
QString bzDescribe(int code)
{
    switch (code) {
    case BZ_SEQUENCE_ERROR: return QStringLiteral("apel in afara ordinii");
    case BZ_PARAM_ERROR: return QStringLiteral("parametru gresit");
    case BZ_MEM_ERROR: return QStringLiteral("memorie insuficienta");
    case BZ_DATA_ERROR: return QStringLiteral("date deteriorate");
    case BZ_DATA_ERROR_MAGIC: return QStringLiteral("datele nu sunt in format bzip2");
    case BZ_IO_ERROR: return QStringLiteral("eroare de citire/scriere");
    case BZ_UNEXPECTED_EOF: return QStringLiteral("arhiva se termina neasteptat");
    case BZ_CONFIG_ERROR: return QStringLiteral("biblioteca bzip2 nepotrivita");
    default: return QStringLiteral("rezultat neasteptat");
    }
}

// description: what went wrong when it is more than the code says.
[[noreturn]] void bzRaise(const QString& operation, int code, const QString& description = QString())
{
    // A failed allocation while compressing reads "Eroare bzip2 la comprimare: memorie
    // insuficienta (cod -3)"; the number also travels in the exception for callers that test it.
    throw EBzip2Error(QStringLiteral("Eroare bzip2 la ") + operation + QStringLiteral(": ") +
                          (description.isEmpty() ? bzDescribe(code) : description) + QStringLiteral(" (cod ") +
                          QString::number(code) + u')',
                      code);
}

qint64 bzReadBlock(QIODevice& input, std::vector<char>& buffer)
{
    // May return less than the buffer holds, so callers must use the count. They call only while
    // the position is before the end, which is why 0 bytes counts as an error here.
    const qint64 n = input.read(buffer.data(), qint64(buffer.size()));
    // A stream that stops giving data before its end would loop forever.
    if (n <= 0)
        throw EBzip2Error(QStringLiteral("Eroare la citirea datelor: ") + input.errorString(), 0);
    return n;
}

void bzWriteBlock(QIODevice& output, const char* data, qint64 count)
{
    // A short write is treated as a failure and not continued, so the output must take the whole
    // block in one call. A count of 0 is normal: bzip2 often takes input without giving output
    // yet.
    if (count > 0 && output.write(data, count) != count)
        throw EBzip2Error(QStringLiteral("Eroare la scrierea datelor: ") + output.errorString(), 0);
}

// bzip2 asks for the same few large blocks for every stream. They are kept
// between the streams of one operation, so that an archive of very many
// small streams is not spent giving memory back and asking for it again.
class BzBlockPool {
public:
    BzBlockPool() = default;
    BzBlockPool(const BzBlockPool&) = delete;
    BzBlockPool& operator=(const BzBlockPool&) = delete;
    // Only returned blocks are freed here, so a pool has to outlive the streams it serves: declare
    // it before the object that ends the stream, as the destructors then run in the right order.
    ~BzBlockPool()
    {
        for (const auto& [block, size] : free_)
            std::free(block);
    }

    // For a stream about to be initialised.
    void Serve(bz_stream& s)
    {
        // bzip2 picks up these three fields in its init call, so Serve has to come after the
        // structure is zeroed and before that init.
        s.bzalloc = &BzBlockPool::alloc;
        s.bzfree = &BzBlockPool::release;
        s.opaque = this;
    }

private:
    static void* alloc(void* opaque, int items, int size)
    {
        auto* pool = static_cast<BzBlockPool*>(opaque);
        // The product is taken in size_t so that two large int factors do not overflow int.
        const size_t bytes = size_t(items) * size_t(size);
        for (auto it = pool->free_.begin(); it != pool->free_.end(); ++it) {
            // Only an exact size is reused. Streams of the same block size ask for the same sizes,
            // so the second one finds its blocks here, and a plain search is enough for so few
            // entries.
            if (it->second == bytes) {
                void* block = it->first;
                pool->free_.erase(it);
                pool->used_.emplace_back(block, bytes);
                return block;
            }
        }
        // malloc(0) may return null, which bzip2 would take for lack of memory, hence at least 1
        // byte.
        void* block = std::malloc(bytes ? bytes : 1);
        if (block)
            pool->used_.emplace_back(block, bytes);
        return block;
    }

    static void release(void* opaque, void* block)
    {
        auto* pool = static_cast<BzBlockPool*>(opaque);
        for (auto it = pool->used_.begin(); it != pool->used_.end(); ++it) {
            if (it->first == block) {
                // The block keeps its size beside it in free_, which is what alloc compares when
                // the next stream asks.
                pool->free_.push_back(*it);
                pool->used_.erase(it);
                return;
            }
        }
        std::free(block);
    }

    std::vector<std::pair<void*, size_t>> used_, free_;
};

// A compressing stream begun at a block size, ended however its scope is
// left (not begun: an error raised, nothing to end).
class BzCompressing {
public:
    BzCompressing(const TBzip2Api& bz, bz_stream& s, int blockSize) : bz_(bz), s_(s)
    {
        const int rc = Tbzip2::CodEroareBzip(bz.bzCompressInit(&s, blockSize, 0, 0));
        if (rc != BZ_OK)
            bzRaise(QStringLiteral("comprimare"), rc);
    }
    ~BzCompressing() { bz_.bzCompressEnd(&s_); }
    BzCompressing(const BzCompressing&) = delete;
    BzCompressing& operator=(const BzCompressing&) = delete;

private:
    const TBzip2Api& bz_;
    bz_stream& s_;
};

// The window is repainted and the user's input taken now and then, not
// after every call of bzip2: a call may take microseconds.
class BzPump {
public:
    BzPump() { timer_.start(); }
    void operator()()
    {
        // At most about 20 rounds of messages a second. The clock is restarted after the messages
        // have run, so slow handlers do not eat into the time left for the work.
        if (timer_.elapsed() < 50)
            return;
        TApplication::ProcessMessages();
        timer_.restart();
    }

private:
    QElapsedTimer timer_;
};

}  // namespace

std::optional<TBzip2Api> Tbzip2::LinkedLibrary()
{
    const char* version = BZ2_bzlibVersion();
    if (!version || !*version)
        return std::nullopt;
    TBzip2Api api;
    api.bzCompressInit = BZ2_bzCompressInit;
    api.bzCompress = BZ2_bzCompress;
    api.bzCompressEnd = BZ2_bzCompressEnd;
    api.bzDecompressInit = BZ2_bzDecompressInit;
    api.bzDecompress = BZ2_bzDecompress;
    api.bzDecompressEnd = BZ2_bzDecompressEnd;
    return api;
}

// Read once by each Tbzip2 as it is constructed; replacing it changes the objects created
// afterwards, not those that already hold their table. An empty function counts as a missing
// library.
std::function<std::optional<TBzip2Api>()> Tbzip2::LibraryLoader = &Tbzip2::LinkedLibrary;

const QString& Tbzip2::LibraryMissingMessage()
{
    static const QString text = QStringLiteral("Lipseste biblioteca bzip2 (libbz2) !!!");
    return text;
}

Tbzip2::Tbzip2(TComponent* owner, const QString& name) : TComponent(owner, name)
{
    buildWindow();
    api_ = LibraryLoader ? LibraryLoader() : std::nullopt;
    // A table with even one missing function is dropped whole, so that later code needs only the
    // one test in api() and can call the pointers without checking them.
    if (api_ && !(api_->bzCompressInit && api_->bzCompress && api_->bzCompressEnd && api_->bzDecompressInit &&
                  api_->bzDecompress && api_->bzDecompressEnd))
        api_.reset();
    // The object stays usable as a component without the library; the operations that need it fail
    // later in api() with this same text.
    if (!api_)
        MessageDlg(LibraryMissingMessage(), mtWarning, mbOK);
}

Tbzip2::~Tbzip2() = default;  // the window and timers are owned components

void Tbzip2::buildWindow()
{
    forma = new TForm(this, QStringLiteral("forma"));
    forma->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    pan = new QWidget(forma);
    pan->setObjectName(QStringLiteral("pan"));
    pan->setAutoFillBackground(true);
    pb = new QProgressBar(pan);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setTextVisible(false);
    pb->setGeometry(5, 5, kBzWidth - 10, 24);
    pb->setRange(0, 0);
    pb->setValue(0);
    lb = new QLabel(pan);
    lb->setObjectName(QStringLiteral("lb"));
    lb->setAlignment(Qt::AlignCenter);
    QFont f = lb->font();
    f.setPointSize(12);
    lb->setFont(f);

    trBuffer = new QSlider(Qt::Horizontal, pan);
    trBuffer->setObjectName(QStringLiteral("trBuffer"));
    // The slider ranges repeat the limits in SetBufferSize and SetBlockSize, so a value chosen by
    // the user is not refused there. The buffer counts in KB.
    trBuffer->setRange(1, 4096);
    trBuffer->setGeometry(5, 34, 240, 41);
    trBlock = new QSlider(Qt::Horizontal, pan);
    trBlock->setObjectName(QStringLiteral("trBlock"));
    trBlock->setRange(1, 9);
    trBlock->setGeometry(250, 34, 240, 41);
    lbtrBuffer = new QLabel(pan);
    lbtrBuffer->setObjectName(QStringLiteral("lbtrBuffer"));
    lbtrBuffer->setGeometry(5, 80, 240, 24);
    lbtrBlock = new QLabel(pan);
    lbtrBlock->setObjectName(QStringLiteral("lbtrBlock"));
    lbtrBlock->setGeometry(250, 80, 240, 24);
    // Connected only after setRange: moving the minimum to 1 changes the slider's value from 0,
    // and a handler already attached would store that as the setting and touch timers that do not
    // exist yet.
    QObject::connect(trBuffer, &QSlider::valueChanged, this, Guarded([this](int v) { trBufferChange(v); }));
    QObject::connect(trBlock, &QSlider::valueChanged, this, Guarded([this](int v) { trBlockChange(v); }));

    tm = new TTimer(this, QStringLiteral("tm"));
    tm->SetEnabled(false);
    tm->OnTimer = [this] { tmTimer(); };
    tmL = new TTimer(this, QStringLiteral("tmL"));
    tmL->SetEnabled(false);
    tmL->OnTimer = [this] { tmLTimer(); };
    placeWindow(60);
}

// Sets size, place and colours together for the two layouts: 60 high for bar and text, 120 when
// the sliders show as well. The text stays at the bottom edge, at y = 36 in the low layout.
void Tbzip2::placeWindow(int height)
{
    forma->setFixedSize(kBzWidth, height);
    pan->setGeometry(0, 0, kBzWidth, height);
    lb->setGeometry(0, height - 24, kBzWidth, 24);
    QRect around;
    // The window centres on the active window of the program, but not on itself, which would be
    // the case when it is already in front. Without one it takes the primary screen, and with
    // neither it stays where it is.
    if (QWidget* main = QApplication::activeWindow(); main && main != forma)
        around = main->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        around = screen->availableGeometry();
    if (around.isValid())
        forma->move(around.center() - QPoint(kBzWidth / 2, height / 2));
    QPalette p = pan->palette();
    p.setColor(QPalette::Window, culoare_);
    p.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
    pan->setPalette(p);
    forma->SetColor(culoare_);
}

void Tbzip2::SetBlockSize(int value)
{
    // A value outside 1 to 9 is ignored without an error and the former setting stays; callers
    // that show the setting must read blockSize_ back.
    if (value >= 1 && value <= 9)
        blockSize_ = value;
}

void Tbzip2::SetBufferSize(int value)
{
    if (value >= 1 && value <= 4096)
        bufferSize_ = value;
}

// Only stores the colour; the window takes it at the next placeWindow call.
void Tbzip2::SetCuloare(const QColor& value) { culoare_ = value; }

int Tbzip2::CodEroareBzip(int code)
{
    // Results of the library pass through here before they are compared, so the rest of the code
    // meets only -8 to 4, or 5 for something unknown.
    if (code >= -8 && code <= 4)
        return code;
    return 5;
}

const TBzip2Api& Tbzip2::api() const
{
    if (!api_)
        throw EBzip2Error(LibraryMissingMessage(), 0);
    return *api_;
}

void Tbzip2::setProgressRange(qint64 size)
{
    // The bar counts in int: large streams are shown at a coarser grain.
    progressShift_ = 0;
    // For 5 GiB, 5368709120 is still above 2147483647 when halved, but 1342177280 after two shifts
    // fits, so the shift is 2 and one step of the bar stands for 4 bytes. setProgress must use the
    // same shift.
    while ((size >> progressShift_) > std::numeric_limits<int>::max())
        ++progressShift_;
    pb->setRange(0, int(size >> progressShift_));
    pb->setValue(0);
}

void Tbzip2::setProgress(qint64 position) { pb->setValue(int(position >> progressShift_)); }

void Tbzip2::Comprima(QIODevice& input, QIODevice& output) { run(&input, &output); }

void Tbzip2::run(QIODevice* input, QIODevice* output)
{
    // Called for its exception alone: a missing library is reported before the window or the
    // fields change.
    api();
    input_ = input;
    output_ = output;
    compressed_ = false;
    error_ = nullptr;
    // Runs on a normal return and on an exception alike. The devices belong to the caller, so
    // their pointers must not stay behind, and a timer left on could start a compression with
    // nothing to work on.
    struct Forget {
        Tbzip2* self;
        ~Forget()
        {
            self->tm->SetEnabled(false);
            self->tmL->SetEnabled(false);
            self->input_ = self->output_ = nullptr;
        }
    } forget{this};

    // Both ways end in compress(), which stores its error and does not throw, since a timer may
    // have called it inside the modal loop. The exchange empties error_ as it is thrown, so the
    // object does not hold on to it.
    if (!Numaratoare) {
        compress();
        if (error_)
            std::rethrow_exception(std::exchange(error_, nullptr));
        return;
    }
    countdown();
    // The window has no way to be closed by the user; should it close some
    // other way before its time, the compression is still owed.
    if (!compressed_)
        compress();
    if (error_)
        std::rethrow_exception(std::exchange(error_, nullptr));
}

void Tbzip2::countdown()
{
    tmL->SetInterval(1000);
    tm->SetInterval(kBzCountdownSeconds * 1000);
    placeWindow(120);
    {
        // Without the blockers setValue would call the change handlers, which start the countdown
        // timer before the window is ready. The labels are therefore filled in by hand below.
        const QSignalBlocker b1(trBuffer), b2(trBlock);
        trBuffer->setValue(bufferSize_);
        trBlock->setValue(blockSize_);
    }
    lbtrBuffer->setText(bzBufferText(bufferSize_));
    lbtrBlock->setText(bzBlockText(blockSize_));
    for (QWidget* w : {static_cast<QWidget*>(trBuffer), static_cast<QWidget*>(trBlock),
                       static_cast<QWidget*>(lbtrBuffer), static_cast<QWidget*>(lbtrBlock)})
        w->setVisible(true);
    countdown_ = kBzCountdownSeconds;
    // The timers have to run before ShowModal, which does not return until the window closes;
    // tmTimer is what closes it after the work.
    tm->SetEnabled(true);
    tmL->SetEnabled(true);
    lb->setText(bzCountdownText(kBzCountdownSeconds));
    forma->ShowModal();
}

// With no input the end of the countdown only closes the window.
void Tbzip2::Numara() { run(nullptr, nullptr); }

// Works wholly in memory with a stream of its own: no window, no messages and no use of strm_, so
// it leaves a running operation of this object undisturbed.
QByteArray Tbzip2::ComprimaBloc(const char* data, qsizetype size) const
{
    const TBzip2Api& bz = api();
    const QString what = QStringLiteral("comprimare");
    bz_stream s{};
    const BzCompressing begun(bz, s, blockSize_);
    int rc = BZ_OK;
    // bzip2's own bound: the input plus 1 % and 600 bytes.
    QByteArray out;
    out.resize(size + size / 100 + 600);
    qsizetype written = 0;
    qsizetype taken = 0;
    for (;;) {
        // avail_in/avail_out are unsigned int: large inputs go in slices.
        const qsizetype in = std::min<qsizetype>(size - taken, 1 << 30);
        s.next_in = const_cast<char*>(data + taken);
        s.avail_in = unsigned(in);
        // For 100 bytes the first size is 100 + 1 + 600 = 701, below 4096, so it is doubled to
        // 1402 before the first call. The pointers into out are set again on each round because
        // resize may move the data.
        if (out.size() - written < 4096)
            out.resize(out.size() * 2);
        const qsizetype room = std::min<qsizetype>(out.size() - written, 1 << 30);
        s.next_out = out.data() + written;
        s.avail_out = unsigned(room);
        // Once the rest fits in one slice the action is BZ_FINISH, and it stays so: bzip2 wants
        // the same action repeated with exactly the input it has left, which size - taken gives.
        // Empty input starts with BZ_FINISH straight away.
        const bool last = taken + in == size;
        rc = CodEroareBzip(bz.bzCompress(&s, last ? BZ_FINISH : BZ_RUN));
        taken += in - qsizetype(s.avail_in);
        const qsizetype produced = room - qsizetype(s.avail_out);
        written += produced;
        if (rc == BZ_STREAM_END)
            break;
        if (rc != BZ_RUN_OK && rc != BZ_FINISH_OK)
            bzRaise(what, rc);
        // Neither taking input nor giving output would repeat forever.
        if (produced == 0 && in - qsizetype(s.avail_in) == 0 && s.avail_out > 0)
            bzRaise(what, 5);
    }
    // Cuts off the unused tail; until here the array's size is capacity, and written alone tells
    // how much is valid.
    out.resize(written);
    return out;
}

void Tbzip2::tmLTimer()
{
    lb->setText(bzCountdownText(countdown_));
    --countdown_;
}

// Gives the user the full ten seconds again after each move of a slider. Switching the timer off
// and on makes the interval count from now.
void Tbzip2::restartCountdown()
{
    tm->SetEnabled(false);
    countdown_ = kBzCountdownSeconds;
    tm->SetInterval(kBzCountdownSeconds * 1000);
    tm->SetEnabled(true);
    lb->setText(bzCountdownText(kBzCountdownSeconds));
}

// The label shows bufferSize_ and not value, so what is displayed is what the compression will
// use.
void Tbzip2::trBufferChange(int value)
{
    tm->SetEnabled(false);
    SetBufferSize(value);
    lbtrBuffer->setText(bzBufferText(bufferSize_));
    restartCountdown();
}

void Tbzip2::trBlockChange(int value)
{
    tm->SetEnabled(false);
    SetBlockSize(value);
    lbtrBlock->setText(bzBlockText(blockSize_));
    restartCountdown();
}

void Tbzip2::tmTimer()
{
    // The work is done while the window is still modal, so it stays visible with its progress;
    // closing it afterwards lets ShowModal return to countdown().
    compress();
    forma->Close();
}

void Tbzip2::compress()
{
    // The pump below runs messages during the work, and a countdown still on could fire there and
    // enter compress() a second time.
    tm->SetEnabled(false);
    tmL->SetEnabled(false);
    // Set before the work, not after: run() must not compress again when this attempt fails, as
    // part of the output may already be written.
    compressed_ = true;
    trBuffer->setVisible(false);
    trBlock->setVisible(false);
    lbtrBuffer->setVisible(false);
    lbtrBlock->setVisible(false);
    placeWindow(60);
    lb->setText(QStringLiteral("Asteptati se comprima ......"));
    if (!input_ || !output_)
        return;
    try {
        const TBzip2Api& bz = api();
        QIODevice& input = *input_;
        QIODevice& output = *output_;
        // The setting is 1 to 4096 KB, so a buffer is at most 4 MiB and its size fits the unsigned
        // counters of bz_stream.
        const qint64 bufferBytes = qint64(bufferSize_) * 1024;
        std::vector<char> in(static_cast<size_t>(bufferBytes)), out(static_cast<size_t>(bufferBytes));
        TApplication::ProcessMessages();
        if (!input.seek(0))
            throw EBzip2Error(QStringLiteral("Eroare la citirea datelor: ") + input.errorString(), 0);
        strm_ = bz_stream{};
        // The order of declarations matters: begun is destroyed before pool, so the stream hands
        // its blocks back while the pool still exists.
        BzBlockPool pool;
        pool.Serve(strm_);
        BzPump pump;
        const QString what = QStringLiteral("comprimare");
        const BzCompressing begun(bz, strm_, blockSize_);
        int rc = BZ_OK;
        const qint64 size = input.size();
        setProgressRange(size);

        // Each call gets the whole output buffer and what it produced is written at once, so
        // nothing is left in out between calls. With a buffer of 1024 bytes and avail_out left at
        // 1000, 24 bytes are written.
        auto step = [&](int action) {
            strm_.next_out = out.data();
            strm_.avail_out = unsigned(bufferBytes);
            strm_.total_out_lo32 = strm_.total_out_hi32 = 0;
            const unsigned before = strm_.avail_in;
            const int result = CodEroareBzip(bz.bzCompress(&strm_, action));
            const qint64 produced = bufferBytes - strm_.avail_out;
            bzWriteBlock(output, out.data(), produced);
            // Neither taking input nor giving output would repeat forever.
            if ((result == BZ_RUN_OK || result == BZ_FINISH_OK) && produced == 0 && strm_.avail_in == before)
                bzRaise(what, 5);
            return result;
        };

        while (input.pos() < size) {
            setProgress(input.pos());
            const qint64 n = bzReadBlock(input, in);
            strm_.next_in = in.data();
            strm_.avail_in = unsigned(n);
            // One BZ_RUN call may stop with input left when the output buffer fills, so the block
            // is offered until it is used up. Only then may in be overwritten by the next read.
            while (strm_.avail_in > 0) {
                rc = step(BZ_RUN);
                if (rc != BZ_RUN_OK)
                    bzRaise(what, rc);
                pump();
            }
        }
        // Needed even for an empty input, which still yields a valid empty stream. bzip2 may hold
        // a whole block of data at this point, so it can take several calls before BZ_STREAM_END.
        do {
            rc = step(BZ_FINISH);
            if (rc != BZ_FINISH_OK && rc != BZ_STREAM_END)
                bzRaise(what, rc);
        } while (rc != BZ_STREAM_END);
        setProgress(size);
    } catch (...) {
        // Devices, bzip2 and message handlers may all throw here; the exception must not cross the
        // modal event loop, so it is kept for run().
        error_ = std::current_exception();
    }
}

void Tbzip2::Decomprima(QIODevice& input, QIODevice& output)
{
    // Asked for first, so that a missing library throws before the window appears. Unlike
    // compress(), this method runs directly under its caller and lets its errors through.
    const TBzip2Api& bz = api();
    trBuffer->setVisible(false);
    trBlock->setVisible(false);
    lbtrBuffer->setVisible(false);
    lbtrBlock->setVisible(false);
    placeWindow(60);
    lb->setText(QStringLiteral("Asteptati se decomprima ......"));
    forma->show();

    const QString what = QStringLiteral("decomprimare");
    const qint64 bufferBytes = qint64(bufferSize_) * 1024;
    std::vector<char> in(static_cast<size_t>(bufferBytes)), out(static_cast<size_t>(bufferBytes));
    if (!input.seek(0))
        throw EBzip2Error(QStringLiteral("Eroare la citirea datelor: ") + input.errorString(), 0);
    strm_ = bz_stream{};
    BzBlockPool pool;
    BzPump pump;
    // Ends whichever stream is in strm_ when the scope is left. It is declared after pool and so
    // runs before the pool is destroyed.
    struct End {
        const TBzip2Api& bz;
        bz_stream* s;
        ~End() { bz.bzDecompressEnd(s); }
    } end{bz, &strm_};
    // Parallel compressors (pbzip2, lbzip2) write several whole streams one
    // after another: each is read in turn with a decompressor of its own.
    auto beginStream = [&] {
        // The buffer may already hold the first bytes of the next stream. Zeroing strm_ would lose
        // that position, so it is saved here and put back after the init.
        const unsigned pending = strm_.avail_in;
        char* next = strm_.next_in;
        // On the first call there is no state and nothing to end; later this returns the old
        // stream's blocks to the pool, where the new stream finds them.
        if (strm_.state)
            bz.bzDecompressEnd(&strm_);
        strm_ = bz_stream{};
        pool.Serve(strm_);
        const int rc = CodEroareBzip(bz.bzDecompressInit(&strm_, 0, 0));
        if (rc != BZ_OK)
            bzRaise(what, rc);
        strm_.next_in = next;
        strm_.avail_in = pending;
    };
    beginStream();
    const qint64 size = input.size();
    setProgressRange(size);

    bool ended = false;
    qint64 streamStart = 0;  // offset in the input of the stream being read
    // One call of bzip2; false when it neither took input nor gave output.
    auto step = [&] {
        strm_.next_out = out.data();
        strm_.avail_out = unsigned(bufferBytes);
        strm_.total_out_lo32 = strm_.total_out_hi32 = 0;
        const unsigned before = strm_.avail_in;
        const int result = CodEroareBzip(bz.bzDecompress(&strm_));
        // What follows a complete stream is another one or nothing.
        if (result == BZ_DATA_ERROR_MAGIC && streamStart > 0)
            bzRaise(what, result,
                    QStringLiteral("date straine dupa sfarsitul arhivei, de la octetul %1").arg(streamStart + 1));
        if (result != BZ_OK && result != BZ_STREAM_END)
            bzRaise(what, result);
        const qint64 produced = bufferBytes - strm_.avail_out;
        bzWriteBlock(output, out.data(), produced);
        ended = result == BZ_STREAM_END;
        pump();
        return ended || produced > 0 || strm_.avail_in != before;
    };

    for (;;) {
        if (ended) {
            // Done only when a stream has ended and neither the buffer nor the device has bytes
            // left. An empty input never sets ended, so it goes on to a step without progress and
            // is reported as cut short.
            if (strm_.avail_in == 0 && input.pos() >= size)
                break;
            // The device is ahead of bzip2 by what lies unread in the buffer: at position 131072
            // with 5000 bytes left, the next stream starts at 126072.
            streamStart = input.pos() - strm_.avail_in;
            beginStream();
            ended = false;
        }
        // Refilled only when empty, as a read overwrites the buffer from its start. At the end of
        // the input the step still runs, to draw out text that bzip2 holds.
        if (strm_.avail_in == 0 && input.pos() < size) {
            setProgress(input.pos());
            const qint64 n = bzReadBlock(input, in);
            strm_.next_in = in.data();
            strm_.avail_in = unsigned(n);
        }
        // With the input used up, bzip2 may still hold the end of the last
        // block; an archive that ends before its stream does is cut short.
        const bool haveInput = strm_.avail_in > 0;
        // A step without progress while input was there is an unknown failure, code 5; without
        // input the stream was waiting for bytes that do not exist.
        if (!step())
            bzRaise(what, haveInput ? 5 : BZ_UNEXPECTED_EOF);
    }
    setProgress(size);
}

// ---- decompression on several threads ----------------------------------------------

namespace {

// Where the bzip2 streams of an archive begin: a stream header ("BZh" and
// the block size) followed by the mark of a first block or of the end of
// an empty stream. A mark that only looks like one inside compressed data
// cuts a stream short, and the piece before it then fails as a cut stream
// does: the text never differs from a reading from start to end.
std::vector<qsizetype> bzStreamStarts(const QByteArray& a)
{
    static const unsigned char bloc[6] = {0x31, 0x41, 0x59, 0x26, 0x53, 0x59};
    static const unsigned char sfarsit[6] = {0x17, 0x72, 0x45, 0x38, 0x50, 0x90};
    // Offset 0 is taken without a check, so the result is never empty and a wrong beginning is
    // left for the decompressor to report.
    std::vector<qsizetype> v{0};
    const char* p = a.constData();
    const qsizetype n = a.size();
    for (qsizetype i = 1; i + 10 <= n;) {
        // Header and mark take 10 bytes, so the last place worth testing is n - 10. With n = 100
        // and i = 1 the search covers 90 bytes, offsets 1 to 90. Streams begin on whole bytes, so
        // a byte search is enough.
        const void* h = std::memchr(p + i, 'B', size_t(n - 10 - i + 1));
        if (!h)
            break;
        i = static_cast<const char*>(h) - p;
        if (p[i + 1] == 'Z' && p[i + 2] == 'h' && p[i + 3] >= '1' && p[i + 3] <= '9' &&
            (std::memcmp(p + i + 4, bloc, 6) == 0 || std::memcmp(p + i + 4, sfarsit, 6) == 0))
            v.push_back(i);
        ++i;
    }
    return v;
}

// The pieces of an archive being decompressed: each a stream (or several,
// when one start was not found), taken by the threads in order and read by
// the caller in order.
class BzParallel {
public:
    BzParallel(const TBzip2Api& bz, const QByteArray& arhiva)
        : bz_(bz), arhiva_(arhiva)
    {
        // Streams smaller than a piece go together: an archive of very many
        // tiny streams is not as many pieces.
        for (const qsizetype start : bzStreamStarts(arhiva))
            if (pieces_.empty() || start - pieces_.back().begin >= kMinPiece)
                pieces_.push_back(Piece{start, 0});
        // Each piece ends where the next begins. With starts at 0, 10000, 70000 and 80000 and a
        // least piece of 65536, the pieces begin at 0 and 70000, and each holds two streams.
        for (size_t i = 0; i < pieces_.size(); ++i)
            pieces_[i].end = i + 1 < pieces_.size() ? pieces_[i + 1].begin : arhiva.size();
        // One processor is left to the calling thread, which consumes the text. An ideal count of
        // 4 gives 3 threads and a window of 6 pieces.
        const int threads = std::clamp(QThread::idealThreadCount() - 1, 1, 8);
        window_ = size_t(2 * threads);
        // Started last, when pieces_ is complete: the vector does not change size afterwards, so
        // threads and reader can keep references to its elements.
        for (int t = 0; t < std::min<int>(threads, int(pieces_.size())); ++t)
            threads_.emplace_back([this] { work(); });
    }

    // Also the way out when the caller's function throws in the middle of Read. The flag is set
    // under the lock so that a thread about to wait cannot miss it; a thread busy in bzip2 notices
    // it at its next hand() or piece.
    ~BzParallel()
    {
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        toWorkers_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }

    // Runs the caller's functions on the calling thread, in archive order and without the lock, so
    // they may be slow without blocking the workers' bookkeeping. The text pointer is valid only
    // during the call.
    void Read(const std::function<void(const char*, qsizetype, qint64)>& primeste,
              const std::function<void(qint64)>& sfarsitFlux)
    {
        for (size_t i = 0; i < pieces_.size(); ++i) {
            Piece& p = pieces_[i];
            for (;;) {
                std::pair<QByteArray, qint64> chunk;
                {
                    std::unique_lock lock(m_);
                    toReader_.wait(lock, [&] { return !p.out.empty() || p.done; });
                    // The queue is tested before the error, so text decoded ahead of the damage is
                    // delivered first and the exception comes at the place where a sequential
                    // reading would meet it.
                    if (p.out.empty()) {
                        if (p.error)
                            std::rethrow_exception(p.error);
                        break;
                    }
                    chunk = std::move(p.out.front());
                    p.out.pop_front();
                    p.held -= chunk.first.size();
                }
                // The lowered held may let the thread of this piece go on; all are woken because
                // the same condition also serves threads waiting for a new piece.
                toWorkers_.notify_all();
                if (chunk.first.isEmpty()) {
                    if (sfarsitFlux)
                        sfarsitFlux(chunk.second);
                    continue;
                }
                primeste(chunk.first.constData(), chunk.first.size(), chunk.second);
            }
            {
                std::lock_guard lock(m_);
                // Moves the window on by one piece, which may free a thread waiting to take the
                // next.
                reading_ = i + 1;
            }
            toWorkers_.notify_all();
        }
    }

private:
    static constexpr qsizetype kChunk = 1 << 20;
    // The least of the archive a thread takes at once.
    static constexpr qsizetype kMinPiece = 64 << 10;
    // Text of a piece held for the reader at most; the thread waits beyond.
    static constexpr qsizetype kHeld = 8 << 20;

    struct Piece {
        qsizetype begin, end;
        std::deque<std::pair<QByteArray, qint64>> out{};  // a piece of text, the input read for it
        // Counts the bytes of text now in out. It is guarded by m_, as are out, done and error;
        // begin and end are fixed before the threads start and are read without the lock.
        qsizetype held = 0;
        bool done = false;
        std::exception_ptr error{};
    };

    void work()
    {
        // One pool for each thread, kept from piece to piece, so it needs no lock of its own.
        BzBlockPool pool;
        for (;;) {
            size_t i;
            {
                std::unique_lock lock(m_);
                // With a window of 6 and the reader at piece 0, pieces 0 to 5 may be taken and
                // piece 6 waits until reading_ is 1. The piece being read lies inside the window
                // and is taken first, so the reader cannot wait for one that nobody may start.
                toWorkers_.wait(lock, [&] { return stop_ || next_ >= pieces_.size() || next_ < reading_ + window_; });
                if (stop_ || next_ >= pieces_.size())
                    return;
                i = next_++;
            }
            std::exception_ptr error;
            try {
                decompress(pieces_[i], pool);
            } catch (const Stopped&) {
                // The piece is not marked done: stop_ is set only by the destructor, when there is
                // no reader left to wait for it.
                return;
            } catch (...) {
                // An exception leaving the function of a std::thread would end the program, so it
                // goes into the piece and Read throws it in the caller's thread. The worker itself
                // goes on to other pieces.
                error = std::current_exception();
            }
            {
                std::lock_guard lock(m_);
                pieces_[i].done = true;
                pieces_[i].error = error;
            }
            toReader_.notify_all();
        }
    }

    struct Stopped {};

    // Queues one chunk for the reader, waiting while the piece holds too much. The limit is tested
    // before adding, so a piece just below 8 MiB may still take one more chunk of up to 1 MiB.
    void hand(Piece& p, QByteArray&& chunk, qint64 read)
    {
        {
            std::unique_lock lock(m_);
            toWorkers_.wait(lock, [&] { return stop_ || p.held < kHeld; });
            if (stop_)
                throw Stopped{};
            p.held += chunk.size();
            p.out.emplace_back(std::move(chunk), read);
        }
        toReader_.notify_all();
    }

    // The streams of one piece, whole, one after another, nothing after them.
    void decompress(Piece& p, BzBlockPool& pool)
    {
        const QString what = QStringLiteral("decomprimare");
        const char* in = arhiva_.constData() + p.begin;
        qsizetype left = p.end - p.begin;
        while (left > 0) {
            bz_stream s{};
            pool.Serve(s);
            int rc = Tbzip2::CodEroareBzip(bz_.bzDecompressInit(&s, 0, 0));
            if (rc != BZ_OK)
                bzRaise(what, rc);
            struct End {
                const TBzip2Api& bz;
                bz_stream* s;
                ~End() { bz.bzDecompressEnd(s); }
            } end{bz_, &s};
            const bool first = left == p.end - p.begin;
            // Messages count from the start of the archive, not of the piece, so the offset is
            // taken here, before in moves on.
            const qsizetype streamStart = in - arhiva_.constData();
            QByteArray out(kChunk, Qt::Uninitialized);
            qsizetype written = 0;
            for (;;) {
                const qsizetype take = std::min<qsizetype>(left, 1 << 30);
                s.next_in = const_cast<char*>(in);
                s.avail_in = unsigned(take);
                s.next_out = out.data() + written;
                // Never 0, because a full chunk is handed over and replaced before the next round;
                // otherwise a call could make no progress merely for lack of room.
                s.avail_out = unsigned(kChunk - written);
                rc = Tbzip2::CodEroareBzip(bz_.bzDecompress(&s));
                const qsizetype used = take - qsizetype(s.avail_in);
                in += used;
                left -= used;
                const qsizetype produced = (kChunk - written) - qsizetype(s.avail_out);
                written += produced;
                // Only the first stream of the first piece can show that the data is not bzip2 at
                // all. Elsewhere a bad header follows a complete stream and is reported as foreign
                // data.
                if (rc == BZ_DATA_ERROR_MAGIC && !(first && p.begin == 0))
                    bzRaise(what, rc,
                            QStringLiteral("date straine dupa sfarsitul arhivei, de la octetul %1")
                                .arg(streamStart + 1));
                // Where the damage is: the stream that holds it.
                auto inFlux = [&](int cod) {
                    return bzDescribe(cod) + QStringLiteral(" in fluxul bzip2 care incepe la octetul %1 al arhivei")
                                                 .arg(streamStart + 1);
                };
                // What is no bzip2 at all has no stream to name.
                if (rc == BZ_DATA_ERROR_MAGIC)
                    bzRaise(what, rc);
                if (rc != BZ_OK && rc != BZ_STREAM_END)
                    bzRaise(what, rc, inFlux(rc));
                // A stream of 2.5 MiB of text goes out as 1 MiB, 1 MiB and 0.5 MiB. At the end
                // written must be above 0, since an empty chunk would be read as the mark of a
                // stream's end and give a second one.
                if (written == kChunk || (rc == BZ_STREAM_END && written > 0)) {
                    out.resize(written);
                    hand(p, std::move(out), in - arhiva_.constData());
                    out = QByteArray(kChunk, Qt::Uninitialized);
                    written = 0;
                }
                if (rc == BZ_STREAM_END) {
                    // An empty piece of text marks the end of a stream.
                    hand(p, QByteArray(), in - arhiva_.constData());
                    // Leaves this stream; in and left already stand after it, so the outer loop
                    // starts a new decompressor on what remains of the piece or finishes.
                    break;
                }
                // The piece used up before its stream ended: cut short.
                if (used == 0 && produced == 0)
                    bzRaise(what, left > 0 ? 5 : BZ_UNEXPECTED_EOF, inFlux(left > 0 ? 5 : BZ_UNEXPECTED_EOF));
            }
        }
    }

    // Both are references, so the function table and the archive must stay alive and unchanged
    // until the destructor has joined the threads.
    const TBzip2Api& bz_;
    const QByteArray& arhiva_;
    std::vector<Piece> pieces_;
    size_t window_ = 2;
    std::vector<std::thread> threads_;
    std::mutex m_;
    std::condition_variable toWorkers_, toReader_;
    size_t next_ = 0;      // the piece the next free thread takes
    size_t reading_ = 0;   // the piece the caller reads
    bool stop_ = false;
};

}  // namespace

// Returns when the whole archive has been delivered. It touches neither the window nor strm_. On
// damage the caller has already received the text before it, and has to discard that if it wants
// all or nothing.
void Tbzip2::DecomprimaInParalel(const QByteArray& arhiva,
                                 const std::function<void(const char*, qsizetype, qint64)>& primeste,
                                 const std::function<void(qint64)>& sfarsitFlux) const
{
    const TBzip2Api& bz = api();
    // Without this test an empty archive would become one piece of zero length, which finishes
    // with no text and no error.
    if (arhiva.isEmpty())
        bzRaise(QStringLiteral("decomprimare"), BZ_UNEXPECTED_EOF);
    BzParallel lucru(bz, arhiva);
    lucru.Read(primeste, sfarsitFlux);
}

// Gives candidates found by their marks, not verified streams; offset 0 is in the list even when
// the archive is empty.
std::vector<qsizetype> Tbzip2::InceputuriFluxuri(const QByteArray& arhiva) { return bzStreamStarts(arhiva); }
