/*
 * Draws a model as a round picture in software, from its opaque triangles. DrawPortrait checks the
 * framing and turns each triangle's vertices into corners in sample space, DrawTriangle keeps the
 * nearest paint for each sample in one shared grid, and Resolve averages that grid down to pixels.
 * Resolve has to come last, since it reads what all the triangles left behind.
 */
#include "cook/ui/Portrait.h"

#include "engine/base/Exception.h"

#include <algorithm>

namespace kestrel::cook {
namespace {

constexpr int SamplesPerSide = 3;

/// `Position` is in samples from the top left, with z growing towards the viewer.
struct Corner {
    Vec3 Position;
    Vec3 Paint;
};

struct Sample {
    float Nearness = -Infinity;
    Vec4 Paint{0};
};

Vec3 Lit(const MeshVertex& vertex, const Quat& turn) {
    const Vec3 paint(vertex.Rgba[0], vertex.Rgba[1], vertex.Rgba[2]);
    if (vertex.Finish == SurfaceFinish::Glow) {
        return paint;
    }
    // The normal turns with the model while the light stays fixed to the viewer. Faces turned away
    // from the light are clamped to 0 and still get the dark tint, about 0.8 of their paint.
    const float light = Clamp01(glm::dot(turn * vertex.Normal, Normalized({0.35f, 0.5f, 0.8f})));
    // The bright tint exceeds 1, so a red of 240 in full light comes to 273.6 and is held at 255.
    return glm::min(paint * Lerp(Vec3(0.8f, 0.76f, 0.84f), Vec3(1.14f, 1.1f, 1.02f), light), 255.0f);
}

float TwiceArea(Vec2 a, Vec2 b, Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

void DrawTriangle(std::vector<Sample>& samples, int side, const Corner& a, const Corner& b, const Corner& c) {
    const Vec2 pa(a.Position), pb(b.Position), pc(c.Position);
    const float area = TwiceArea(pa, pb, pc);
    if (area == 0) {
        return;
    }
    const glm::ivec2 first = glm::max(glm::ivec2(glm::min(pa, glm::min(pb, pc))), 0);
    const glm::ivec2 last = glm::min(glm::ivec2(glm::max(pa, glm::max(pb, pc))), side - 1);
    for (int y = first.y; y <= last.y; ++y) {
        for (int x = first.x; x <= last.x; ++x) {
            const Vec2 point = Vec2(x, y) + 0.5f;
            // Each share is a corner's weight at the point, and the three add up to 1. Dividing by
            // the signed area cancels its sign, so triangles of either winding are drawn.
            const Vec3 share =
                Vec3(TwiceArea(point, pb, pc), TwiceArea(pa, point, pc), TwiceArea(pa, pb, point)) / area;
            const float nearness = glm::dot(share, Vec3(a.Position.z, b.Position.z, c.Position.z));
            Sample& sample = samples[y * side + x];
            // Samples on an edge count as inside, and at equal nearness the earlier triangle
            // stays.
            if (std::min({share.x, share.y, share.z}) >= 0 && nearness > sample.Nearness) {
                sample = {nearness, Vec4(a.Paint * share.x + b.Paint * share.y + c.Paint * share.z, 1)};
            }
        }
    }
}

Bitmap Resolve(const std::vector<Sample>& samples, int size) {
    const int side = size * SamplesPerSide;
    const float radius = static_cast<float>(side) / 2;
    Bitmap picture(size, size);
    for (int pixel = 0; pixel < size * size; ++pixel) {
        Vec4 sum(0);
        for (int part = 0; part < SamplesPerSide * SamplesPerSide; ++part) {
            const int x = pixel % size * SamplesPerSide + part % SamplesPerSide;
            const int y = pixel / size * SamplesPerSide + part / SamplesPerSide;
            if (glm::length(Vec2(x, y) + 0.5f - radius) <= radius) {
                sum += samples[y * side + x].Paint;
            }
        }
        // Paint is divided by the covered samples but alpha by all nine, so edges fade without
        // darkening: 3 samples of red 240 give red 240 and alpha 85. With none covered, the 1
        // avoids a division by zero.
        const Vec4 mean(Vec3(sum) / std::max(sum.a, 1.0f), 255 * sum.a / (SamplesPerSide * SamplesPerSide));
        for (int channel = 0; channel < 4; ++channel) {
            picture.Pixels[pixel * 4 + channel] = static_cast<std::uint8_t>(RoundToInt(mean[channel]));
        }
    }
    return picture;
}

} // namespace

Bitmap DrawPortrait(const MeshData& model, const PortraitFraming& framing) {
    const auto joint = std::ranges::find(model.Joints, framing.Joint, &MeshJoint::Name);
    if (joint == model.Joints.end()) {
        throw ContentException("the model has no joint \"" + framing.Joint + "\"");
    }
    // The span's test is negated so that NaN fails as well.
    if (framing.Size < 1 || framing.Size > 1024 || !(framing.Span > 0)) {
        throw ContentException("a portrait needs a span above 0 and a size from 1 to 1024");
    }
    // Inverting the inverse bind matrix gives the joint's rest transform, whose fourth column is
    // its place in the model.
    const Vec3 center = Vec3(glm::inverse(joint->InverseBind)[3]) + framing.Center;
    const Quat turn = Euler(framing.Turn);
    const int side = framing.Size * SamplesPerSide;

    // The viewer faces the model, so its right is on the left.
    const auto corner = [&](std::size_t index) {
        const MeshVertex& vertex = model.Vertices[model.OpaqueIndices[index]];
        const Vec3 place = turn * (vertex.Position - center) / framing.Span;
        return Corner{Vec3(0.5f - place.x, 0.5f - place.y, place.z) * static_cast<float>(side), Lit(vertex, turn)};
    };
    std::vector<Sample> samples(static_cast<std::size_t>(side) * side);
    for (std::size_t index = 0; index + 2 < model.OpaqueIndices.size(); index += 3) {
        DrawTriangle(samples, side, corner(index), corner(index + 1), corner(index + 2));
    }
    return Resolve(samples, framing.Size);
}

} // namespace kestrel::cook
