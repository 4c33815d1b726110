#pragma once

#include "core/audio/AudioDataAsset.h"

namespace kestrel::economy {

/// The sounds that all boards share, and the curves that turn the rider's movement into the riding loop's parameters.
struct BoardAudioAssets {
    enum class Type { Charged, Activated, Riding, Expired, Jumped, Trick };
    BOOST_DESCRIBE_NESTED_ENUM(Type, Charged, Activated, Riding, Expired, Jumped, Trick)
    enum class CurveType { Jump, FixedJump, Move, Stumble, Stomp, Water };
    BOOST_DESCRIBE_NESTED_ENUM(CurveType, Jump, FixedJump, Move, Stumble, Stomp, Water)

    struct BoardAudioDataAsset {
        BoardAudioAssets::Type Type{};
        std::shared_ptr<AudioDataAsset> Audio;
        KESTREL_FIELDS(Type, Audio)
    };

    struct BoardAnimationCurve {
        CurveType Type{};
        engine::Curve Curve;
        KESTREL_FIELDS(Type, Curve)
    };

    std::vector<BoardAudioDataAsset> Audios;
    std::vector<BoardAnimationCurve> Curves;
    KESTREL_FIELDS(Audios, Curves)
};

struct BoardsConfig : Asset {
    static constexpr std::string_view BoardShadowColorProperty = "_BoardShadowColor";

    struct BoardAssets {
        gamedata::DataTag DataTag;
        AssetRef References; ///< The board's BoardReferencesConfig.
        AssetRef Icon;
        AssetRef SelectionIcon;
        std::shared_ptr<AudioDataAsset> RidingAudio;
        engine::Color Color; ///< Of the board's shadow.
        KESTREL_FIELDS(DataTag, References, Icon, SelectionIcon, RidingAudio, Color)
    };

    std::vector<BoardAssets> Boards;
    BoardAssets DefaultBoard;
    BoardAudioAssets AudioAssets;
    /// A player with fewer activations than `ActivationPromptTimes` is reminded of a full board after this long.
    float PromptAfterSeconds = 20;
    float LoopPromptAfterSeconds = 14;
    int ActivationPromptTimes = 3;
    KESTREL_FIELDS(Boards, DefaultBoard, AudioAssets, PromptAfterSeconds, LoopPromptAfterSeconds, ActivationPromptTimes)
};

} // namespace kestrel::economy
