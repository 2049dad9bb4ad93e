// PNG encoding through WIC; see png_writer.h.
#include "preview/win32/png_writer.h"

#include <wincodec.h>
#include <windows.h>

#include <cstdint>
#include <vector>

#include "platform/file_io.h"

namespace hshtab::preview {

namespace {

// Releases a COM interface when it goes.
template <class Interface>
class Com {
public:
    Com() = default;
    // Locals of this type are released in reverse order of declaration on every return, so encode
    // needs no cleanup on its failure paths.
    ~Com() {
        if (p_) p_->Release();
    }
    // A copy would release the same reference twice.
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    // For calls that store a new reference. Use it only while the pointer is still null, because a
    // reference already held would be overwritten without a Release.
    Interface** out() { return &p_; }
    Interface* operator->() const { return p_; }
    Interface* get() const { return p_; }

private:
    Interface* p_ = nullptr;
};

// The code takes 10 characters and a terminator, within the 16 of the buffer: E_OUTOFMEMORY gives
// "0x8007000e".
platform::Status failure(const char* step, HRESULT result) {
    char code[16];
    wsprintfA(code, "0x%08lx", static_cast<unsigned long>(result));
    return platform::Status::failure(std::string("PNG encoding failed at ") + step + " (" + code + ")");
}

// The encoded bytes, in memory.
platform::Status encode(const DialogPicture& picture, std::vector<std::uint8_t>& png) {
    Com<IWICImagingFactory> factory;
    // COM must already be initialised on the calling thread, as nothing here does it.
    HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IWICImagingFactory, reinterpret_cast<void**>(factory.out()));
    if (FAILED(hr)) return failure("the imaging factory", hr);
    Com<IStream> stream;
    // TRUE hands the memory block to the stream, which frees it on its last release. The block
    // must not be freed separately, and its bytes must be copied out before this function returns.
    if (FAILED(hr = CreateStreamOnHGlobal(nullptr, TRUE, stream.out()))) return failure("the stream", hr);
    Com<IWICBitmapEncoder> encoder;
    if (FAILED(hr = factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.out())))
        return failure("the encoder", hr);
    if (FAILED(hr = encoder->Initialize(stream.get(), WICBitmapEncoderNoCache))) return failure("Initialize", hr);
    Com<IWICBitmapFrameEncode> frame;
    if (FAILED(hr = encoder->CreateNewFrame(frame.out(), nullptr))) return failure("CreateNewFrame", hr);
    if (FAILED(hr = frame->Initialize(nullptr))) return failure("the frame", hr);
    if (FAILED(hr = frame->SetSize(UINT(picture.width()), UINT(picture.height())))) return failure("SetSize", hr);
    // SetPixelFormat overwrites this with the nearest format the encoder supports and still
    // succeeds, so the result has to be compared. The picture's rows are passed on unconverted and
    // would be misread in another format.
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    if (FAILED(hr = frame->SetPixelFormat(&format))) return failure("SetPixelFormat", hr);
    if (!IsEqualGUID(format, GUID_WICPixelFormat24bppBGR))
        return platform::Status::failure("PNG encoding failed: the encoder takes no 24-bit pixels");
    // WritePixels takes a non-const pointer but only reads from it.
    auto* pixels = const_cast<BYTE*>(picture.pixels().data());
    if (FAILED(hr = frame->WritePixels(UINT(picture.height()), UINT(picture.stride()),
                                       UINT(picture.pixels().size()), pixels)))
        return failure("WritePixels", hr);
    // The frame has to be committed before its encoder, which then completes the PNG in the
    // stream.
    if (FAILED(hr = frame->Commit())) return failure("the frame's Commit", hr);
    if (FAILED(hr = encoder->Commit())) return failure("Commit", hr);

    // The length comes from the stream because the memory block may be larger than what was
    // written to it.
    STATSTG stat{};
    if (FAILED(hr = stream->Stat(&stat, STATFLAG_NONAME))) return failure("Stat", hr);
    HGLOBAL memory = nullptr;
    if (FAILED(hr = GetHGlobalFromStream(stream.get(), &memory))) return failure("the stream's memory", hr);
    const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(memory));
    if (!bytes) return platform::lastSystemError("PNG encoding failed: the stream's memory");
    png.assign(bytes, bytes + stat.cbSize.QuadPart);
    GlobalUnlock(memory);
    return platform::Status::ok();
}

}  // namespace

// Encodes fully in memory before opening the output, so a failed encoding never touches the file.
// The commit comes last, and only after a complete write.
platform::Status writePng(const std::string& path, const DialogPicture& picture) {
    std::vector<std::uint8_t> png;
    if (auto status = encode(picture, png); !status.isOk()) return status;
    platform::ReplacementFile file(path.c_str());
    if (!file.status().isOk()) return file.status();
    const platform::ConstBytes pieces[] = {png};
    if (auto status = file.write(pieces); !status.isOk()) return status;
    return file.commit(platform::ReplacementFile::Mode::replace);
}

}  // namespace hshtab::preview
