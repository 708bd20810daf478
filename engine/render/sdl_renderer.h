// The renderer on SDL_Renderer: draws the scene's quads into a window or into an offscreen surface
// (a software renderer on an RGBA surface, for headless screenshots). Design points map onto the
// output with the view's show-all mapping; the bars outside the design area stay black.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/types.h"
#include "engine/render/renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Rect;
struct SDL_FRect;

namespace engine {

class RenderView;
struct SdlTextureData;

class SdlRenderer : public Renderer {
  public:
    /// Draws into the window, with vsync when asked and available; falls back to the software
    /// renderer when no accelerated one exists. Null when SDL cannot draw into the window at all.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, bool vsync);
    /// Draws into an offscreen surface of width x height pixels. Null on a zero or huge size.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// The view whose show-all mapping places the design area (not owned; null: 640 x 1136 fitted to
    /// the output). If the output's pixel size differs from the view's frame (a window being resized,
    /// a high-DPI drawable), the mapping is stretched to the output.
    void setView(const RenderView* view) { view_ = view; }
    /// When false, endFrame does not present; the host presents once after the frames of a loop turn.
    void setPresentOnEndFrame(bool on) { presentOnEnd_ = on; }
    /// Textures keep their decoded pixels after upload when false (default: dropped to save memory).
    void setDropPixelsAfterUpload(bool on) { dropPixels_ = on; }
    /// Large cells drawn at one size frame after frame are kept stretched to it and only their inked
    /// parts copied (default on; off draws every copy through SDL, for comparison). On a GPU renderer
    /// this applies to upright, untinted cells drawn at the same place two frames running: they are
    /// sampled once into a render target and then copied pixel for pixel (nearest sampling); such a
    /// cell drifting by less than a pixel a frame is held to whole-pixel steps to stay kept.
    void setKeepStretchedCells(bool on) { keepStretched_ = on; }
    /// GPU renderer: a large, mostly transparent cell is drawn as the runs of its tiles that hold ink,
    /// or turned and tapering (a ray), as a strip of quads around its ink (default on; off draws every
    /// quad whole, for comparison).
    void setTrimToInk(bool on) { trimToInk_ = on; }

    /// A frame's quads are collected and drawn at endFrame: quads that cover no pixel are dropped
    /// before their texture is decoded or uploaded, the textures first drawn in the frame are decoded
    /// together (PNGs on worker threads), and a quad joins an earlier batch of its texture when it
    /// overlaps nothing drawn since that batch, so what shows is what the drawing order gives.
    void beginFrame() override;
    void drawQuad(const Quad& quad) override;
    void fillRect(const Rect& designRect, Color4B color) override;
    void endFrame() override;
    /// Shows the frame drawn (window only; nothing for an offscreen surface).
    void present();

    /// Saves what has been drawn into the output so far as a PNG: call after endFrame and, for a
    /// window, before present (a presented back buffer is undefined). False when reading back or
    /// writing fails (see writePngFile: no partial file, no link followed, no other file replaced),
    /// with the reason in why when given.
    bool savePNG(const std::string& path, std::string* why = nullptr);
    /// Output size in pixels (the window's drawable, or the surface).
    Size outputSize() const;
    bool offscreen() const { return surface_ != nullptr; }
    bool software() const { return software_; }
    /// SDL's name of the drawing backend ("software", "opengl", ...).
    std::string backendName() const;
    SDL_Renderer* sdlRenderer() const { return renderer_; }

    /// What the last finished frame drew.
    struct FrameStats {
        uint64_t quads = 0;     // quads handed to the renderer
        uint64_t culled = 0;    // of those, dropped: no texture, transparent, no area or off the output
        uint64_t batches = 0;   // calls into SDL that draw (one per geometry batch, copy or fill)
        uint64_t switches = 0;  // drawn quads whose texture differs from the quad drawn before
        uint64_t decoded = 0;   // textures decoded and uploaded in the frame
        uint64_t kept = 0;      // GPU: quads copied from a cell kept sampled at their place
        uint64_t trimmed = 0;   // GPU: quads drawn as the runs of their inked tiles (or a strip)
        uint64_t strips = 0;    // GPU: of those, turned quads drawn as a strip around a tapering shape
    };
    const FrameStats& lastFrame() const { return last_; }
    /// Textures uploaded so far, and geometry submissions of the last frame (one per batch).
    uint64_t uploads() const { return uploads_; }
    uint64_t batchesLastFrame() const { return last_.batches; }

    struct Life;

  private:
    struct Command;
    SdlRenderer();
    void computeMapping();
    SDL_Texture* textureFor(const Texture* texture);
    void uploadNewTextures();
    void submit(const Command& c);
    void flushBatch();
    Vec2 toPixels(Vec2 design) const;
    /// Where a point of the cell as stored (texels from its stored corner) lands, in pixels.
    Vec2 storedToPixels(const Quad& q, float sx, float sy) const;
    bool copyQuad(const Quad& q, SDL_Texture* t);
    /// Software renderer: an upright copy drawn from the cell kept at its size; false to leave it to SDL.
    bool copyKept(SdlTextureData& data, SDL_Texture* t, const SDL_Rect& src, const SDL_FRect& dst,
                  bool replaces, const Quad& q);
    /// Software renderer: draws a quad turned by other than a quarter turn with rasterQuad.
    bool rasterTurned(const Command& c);
    void addGeometry(const Command& c);
    /// GPU path: finds or makes the render targets of this frame's kept cells (before the frame draws).
    void prepareScaled();
    /// GPU path: the kept copy's pixels under the cell's inked runs (or all of them when runs is null).
    void addScaledGeometry(const Command& c, const std::vector<Rect>* runs);
    /// Narrows the command's box to the part of its cell that holds ink; false when the cell is blank.
    bool inkBounds(Command& c) const;
    /// GPU path: the cell's inked tiles to draw instead of the whole quad, one row of tiles a run or
    /// (merged) runs of equal span in consecutive rows joined; null to draw it whole.
    const std::vector<Rect>* inkRuns(const Command& c, bool merged) const;

    SDL_Renderer* renderer_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    const RenderView* view_ = nullptr;
    std::shared_ptr<Life> life_;
    bool presentOnEnd_ = true;
    bool dropPixels_ = true;
    bool software_ = false;  // SDL's software renderer: skew-free quads go through the copy path
    bool keepStretched_ = true;
    bool trimToInk_ = true;
    uint64_t frameNumber_ = 0;

    // The mapping of this frame: pixels = origin + (x, designHeight - y) * scale.
    Vec2 origin_;
    float scale_ = 1.f;
    float designHeight_ = 1136.f;
    Rect viewport_;  // pixels, top-left origin
    Rect clip_;      // the viewport in whole pixels: nothing is drawn outside it
    Vec2 shift_;     // subtracted from every vertex addGeometry makes (a kept cell's render target)

    std::vector<Command> commands_;
    // Quads sharing a texture and a blend mode go to SDL in one call.
    SDL_Texture* batchTexture_ = nullptr;
    BlendMode batchBlend_ = BlendMode::Normal;
    bool batchReplaces_ = false;
    const Texture* lastDrawn_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    uint64_t uploads_ = 0;
    FrameStats frame_, last_;
};

}  // namespace engine
