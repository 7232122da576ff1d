// The error codes that the viewer raises, by where they are raised, so that an
// installation's message file can be checked for the message of each (the
// number ErrorTextTable gives it) in every program language. A unit that
// raises a new code adds it here.
#pragma once

namespace RaisedError {

// The description files and their rendering.
inline constexpr int kDescriptions[] = {
    1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 32, 33, 34,
    35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59,
    60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84,
    85, 252, 340, 341, 356, 357, 358, 359, 360, 361, 364, 365, 375, 446, 447, 448, 449, 456, 457, 479,
    480, 481, 496, 497, 501, 512, 513, 535, 536, 537, 538, 539, 542, 543
};
// The record and field reader.
inline constexpr int kFields[] = {
    1, 28, 29, 30, 31, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103, 104,
    105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 127, 128,
    129, 130, 131, 339, 362, 363, 442, 443, 444, 445, 470, 471, 472, 473, 474, 475, 487, 488, 489, 507,
    508, 530, 541
};
// Record conditions.
inline constexpr int kConditions[] = {
    3, 4, 5
};
// Assignment lists.
inline constexpr int kAssignments[] = {
    123, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193, 194, 195, 342, 343,
    344, 345, 417, 476, 477, 478
};
// The rules and their file.
inline constexpr int kRules[] = {
    252, 256, 257, 258, 259, 260, 261, 262, 263, 264, 265, 266, 267, 268, 269, 305, 306
};
// The installation's main ini and the project file.
inline constexpr int kConfiguration[] = {
    308, 315, 316, 317, 318, 319, 321, 322, 323, 324, 325, 326, 327, 328, 329, 330, 331, 332, 333, 334,
    335, 336, 337, 338, 346, 347, 348, 349, 350, 351, 352, 353, 354, 355, 366, 367, 368, 369, 370, 371,
    441, 450, 451, 454, 455, 464, 465, 509, 510, 533
};
// The start, showing keys, the order list's channel and the internet modes.
inline constexpr int kStartAndKeys[] = {
    1, 217, 307, 308, 309, 310, 311, 312, 372, 374, 376, 413, 414, 415, 466, 502
};
// Commands, button files, toolbars and external programs.
inline constexpr int kCommands[] = {
    203, 204, 205, 206, 247, 248, 249, 250, 251, 252, 253, 254, 255, 261, 262, 263, 264, 307, 377, 378,
    381, 382, 383, 384, 385, 386, 387, 388, 389, 390, 391, 392, 393, 394, 395, 396, 397, 398, 401, 402,
    403, 404, 405, 406, 407, 408, 409, 410, 411, 412, 518, 519, 520, 529, 531, 532, 534, 540
};
// Faces, frames, tables, pictures and hotspots.
inline constexpr int kFaces[] = {
    10, 12, 13, 14, 196, 197, 198, 199, 200, 201, 202, 207, 208, 209, 210, 211, 214, 215, 216, 218, 219,
    220, 221, 222, 223, 224, 225, 226, 227, 229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 240,
    241, 242, 243, 245, 511, 514, 515, 527
};
// Printing a face.
inline constexpr int kPrinting[] = {
    458, 459, 460, 461, 463, 503, 504, 505, 506
};

}  // namespace RaisedError
