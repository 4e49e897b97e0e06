// Imaging: screen copies, PNG files and picture decoding through GDI and WIC.
#include "vcl/win32/Imaging.h"

#include <wincodec.h>

#include <cstring>
#include <utility>

#include "vcl/win32/VectorPicture.h"

namespace win32driver {

namespace {

// Releases a COM interface pointer at the end of its scope.
template <class T>
class Com {
 public:
  // Holds at most one reference; Out() is meant for a fresh, empty holder, since writing through
  // it over a held pointer would skip its Release.
  Com() = default;
  ~Com() {
    if (p_) p_->Release();
  }
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  T** Out() { return &p_; }
  T* operator->() const { return p_; }
  T* Get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

// The process's imaging factory, made on first use (COM is initialised for the thread if the host
// has not done so; the factory lives until the process ends).
IWICImagingFactory* Factory() {
  // A function-local static is initialised once, even across threads. A failed creation is kept as
  // null too, so later calls report WIC unavailable without trying again.
  static IWICImagingFactory* const factory = [] {
    // The result is not checked: a thread whose COM is already initialised goes straight on to
    // CoCreateInstance.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IWICImagingFactory* made = nullptr;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(&made))))
      made = nullptr;
    return made;
  }();
  return factory;
}

std::string Hex(HRESULT hr) {
  char text[16];
  // Eight upper-case hex digits with a 0x prefix, for example "0x80004005" for E_FAIL.
  wsprintfA(text, "0x%08lX", static_cast<unsigned long>(hr));
  return text;
}

// The frame of a decoder nearest the wanted size (icons hold several).
bool BestFrame(IWICBitmapDecoder& decoder, int32_t width, IWICBitmapFrameDecode** frame) {
  UINT count = 0;
  if (FAILED(decoder.GetFrameCount(&count)) || count == 0) return false;
  UINT best = 0;
  int64_t bestScore = -1;
  // With a width of 0 or less no frame is scored and frame 0 is taken.
  for (UINT i = 0; i < count && width > 0; ++i) {
    Com<IWICBitmapFrameDecode> candidate;
    UINT w = 0;
    UINT h = 0;
    if (FAILED(decoder.GetFrame(i, candidate.Out())) || FAILED(candidate->GetSize(&w, &h))) continue;
    // Prefer the exact size, then larger ones (scaled down), then the largest of the smaller.
    const int64_t difference = static_cast<int64_t>(w) - width;
    // Exact sizes score 2^30, larger frames 2^20 minus the excess, and smaller frames 2^10 minus
    // the shortfall. For a wanted width of 32 with frames of 16, 48 and 64, the scores are 1008,
    // 1048560 and 1048544, so the 48-pixel frame wins. Only the width is compared.
    const int64_t score = difference == 0 ? 1 << 30 : difference > 0 ? (1 << 20) - difference : (1 << 10) + difference;
    if (score > bestScore) {
      bestScore = score;
      best = i;
    }
  }
  return SUCCEEDED(decoder.GetFrame(best, frame));
}

}  // namespace

HBITMAP CreatePixelBitmap(int32_t width, int32_t height, void** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height makes the rows run top-down. Each row of the 32-bit section is exactly width
  // × 4 bytes, with no padding.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

Pixels CaptureScreen(const RECT& rect) {
  Pixels pixels;
  const int32_t width = rect.right - rect.left;
  const int32_t height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return pixels;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP bitmap = CreatePixelBitmap(width, height, &bits);
  if (bitmap && bits) {
    const HGDIOBJ old = SelectObject(memory, bitmap);
    // CAPTUREBLT also copies layered windows. GdiFlush below makes sure the copy has reached the
    // section's bits before they are read.
    if (BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY | CAPTUREBLT)) {
      GdiFlush();
      pixels.width = width;
      pixels.height = height;
      // The capture fills width × height × 4 bytes in BGRA order. A failed BitBlt leaves pixels
      // empty with zero size, the same as an empty rectangle.
      pixels.bgra.assign(static_cast<const char*>(bits), static_cast<size_t>(width) * height * 4);
      // The screen has no transparency: every pixel is opaque.
      for (size_t i = 3; i < pixels.bgra.size(); i += 4) pixels.bgra[i] = static_cast<char>(0xFF);
    }
    SelectObject(memory, old);
  }
  if (bitmap) DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

bool EncodePng(const Pixels& pixels, std::string& png, std::string& error) {
  IWICImagingFactory* const factory = Factory();
  if (!factory) {
    error = "the system's imaging component (WIC) is not available";
    return false;
  }
  Com<IStream> stream;
  // TRUE lets the stream free its memory when the stream is released at the end of this function,
  // so the bytes must be copied out before returning.
  HRESULT hr = CreateStreamOnHGlobal(nullptr, TRUE, stream.Out());
  Com<IWICBitmapEncoder> encoder;
  if (SUCCEEDED(hr)) hr = factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Out());
  if (SUCCEEDED(hr)) hr = encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache);
  Com<IWICBitmapFrameEncode> frame;
  Com<IPropertyBag2> options;
  if (SUCCEEDED(hr)) hr = encoder->CreateNewFrame(frame.Out(), options.Out());
  if (SUCCEEDED(hr)) hr = frame->Initialize(options.Get());
  if (SUCCEEDED(hr)) hr = frame->SetSize(static_cast<UINT>(pixels.width), static_cast<UINT>(pixels.height));
  // Screen copies are opaque: 24 bits a pixel keep the file small.
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  if (SUCCEEDED(hr)) hr = frame->SetPixelFormat(&format);
  // SetPixelFormat may replace the requested format with one the encoder supports; anything other
  // than 24-bit BGR is treated as a failure.
  if (SUCCEEDED(hr) && !IsEqualGUID(format, GUID_WICPixelFormat24bppBGR)) hr = E_FAIL;
  if (SUCCEEDED(hr)) {
    // Rows are padded to four bytes: a width of 5 needs 15 bytes, rounded up to 16, and the
    // padding stays zero. The alpha byte of each source pixel is dropped.
    const UINT stride = (static_cast<UINT>(pixels.width) * 3 + 3) & ~3u;
    std::string rows(static_cast<size_t>(stride) * pixels.height, '\0');
    for (int32_t y = 0; y < pixels.height; ++y) {
      for (int32_t x = 0; x < pixels.width; ++x) {
        std::memcpy(&rows[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3],
                    &pixels.bgra[(static_cast<size_t>(y) * pixels.width + x) * 4], 3);
      }
    }
    hr = frame->WritePixels(static_cast<UINT>(pixels.height), stride, static_cast<UINT>(rows.size()),
                            reinterpret_cast<BYTE*>(rows.data()));
  }
  if (SUCCEEDED(hr)) hr = frame->Commit();
  if (SUCCEEDED(hr)) hr = encoder->Commit();
  HGLOBAL memory = nullptr;
  if (SUCCEEDED(hr)) hr = GetHGlobalFromStream(stream.Get(), &memory);
  STATSTG stat{};
  // The stream's size is taken from Stat because the global memory block may be larger than the
  // bytes written.
  if (SUCCEEDED(hr)) hr = stream->Stat(&stat, STATFLAG_NONAME);
  if (FAILED(hr)) {
    error = "the PNG encoder failed with " + Hex(hr);
    return false;
  }
  const void* data = GlobalLock(memory);
  png.assign(static_cast<const char*>(data), static_cast<size_t>(stat.cbSize.QuadPart));
  GlobalUnlock(memory);
  return true;
}

HBITMAP DecodePicture(const std::string& bytes, int32_t width, int32_t height) {
  // Vector pictures bypass WIC entirely and are drawn at the requested size.
  if (IsVectorPicture(bytes)) return DrawVectorPicture(bytes, width, height);
  IWICImagingFactory* const factory = Factory();
  if (!factory || bytes.empty()) return nullptr;
  Com<IWICStream> stream;
  HRESULT hr = factory->CreateStream(stream.Out());
  if (SUCCEEDED(hr))
    hr = stream->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
                                      static_cast<DWORD>(bytes.size()));
  Com<IWICBitmapDecoder> decoder;
  if (SUCCEEDED(hr))
    hr = factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.Out());
  Com<IWICBitmapFrameDecode> frame;
  if (SUCCEEDED(hr) && !BestFrame(*decoder.Get(), width, frame.Out())) hr = E_FAIL;
  UINT w = 0;
  UINT h = 0;
  if (SUCCEEDED(hr)) hr = frame->GetSize(&w, &h);
  if (FAILED(hr) || w == 0 || h == 0) return nullptr;
  IWICBitmapSource* source = frame.Get();
  Com<IWICBitmapScaler> scaler;
  // Scaling happens only when both wanted sizes are positive and one differs. If the scaler cannot
  // be made, the frame keeps its own size and w and h stay unchanged.
  if (width > 0 && height > 0 && (static_cast<int32_t>(w) != width || static_cast<int32_t>(h) != height)) {
    if (SUCCEEDED(factory->CreateBitmapScaler(scaler.Out())) &&
        SUCCEEDED(scaler->Initialize(source, static_cast<UINT>(width), static_cast<UINT>(height),
                                     WICBitmapInterpolationModeFant))) {
      source = scaler.Get();
      w = static_cast<UINT>(width);
      h = static_cast<UINT>(height);
    }
  }
  Com<IWICFormatConverter> converter;
  // The premultiplied BGRA format is what AlphaBlend with AC_SRC_ALPHA in DrawPicture expects.
  if (FAILED(factory->CreateFormatConverter(converter.Out())) ||
      FAILED(converter->Initialize(source, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom)))
    return nullptr;
  void* bits = nullptr;
  HBITMAP bitmap = CreatePixelBitmap(static_cast<int32_t>(w), static_cast<int32_t>(h), &bits);
  if (!bitmap) return nullptr;
  // The stride w × 4 matches the unpadded rows of the section from CreatePixelBitmap; on a copy
  // failure the bitmap is deleted and null is returned.
  if (FAILED(converter->CopyPixels(nullptr, w * 4, w * h * 4, static_cast<BYTE*>(bits)))) {
    DeleteObject(bitmap);
    return nullptr;
  }
  return bitmap;
}

void DrawPicture(HDC dc, HBITMAP bitmap, int32_t x, int32_t y, int32_t width, int32_t height, uint8_t opacity) {
  if (!bitmap) return;
  BITMAP info{};
  GetObjectW(bitmap, sizeof info, &info);
  HDC memory = CreateCompatibleDC(dc);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  // The constant opacity is applied on top of each pixel's alpha: 255 draws the picture as it is,
  // and 0 draws nothing.
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, opacity, AC_SRC_ALPHA};
  // A width or height of 0 or less draws at the bitmap's own size in that direction; otherwise the
  // bitmap is stretched to fit.
  AlphaBlend(dc, x, y, width > 0 ? width : info.bmWidth, height > 0 ? height : info.bmHeight, memory, 0, 0,
             info.bmWidth, info.bmHeight, blend);
  SelectObject(memory, old);
  DeleteDC(memory);
}

}  // namespace win32driver
