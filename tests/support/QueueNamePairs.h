#pragma once

// Pairs of printer names whose queue names the scheduler keeps apart, and
// pairs it holds as one queue. The scheduler ignores the case of ASCII
// letters only: each row was checked against a private cupsd (lpadmin -p
// with the first name, then with the second: two queues, or one).
namespace cv::test {

struct QueueNamePair {
    const char* first; // display names; queueNameFor gives the queue names
    const char* second;
    bool oneQueue; // the scheduler holds both names as one queue
    const char* what;
};

inline constexpr QueueNamePair kQueueNamePairs[] = {
    { "ſQ", "SQ", false, "long s and S" },
    { "\u212AQ", "KQ", false, "Kelvin sign and K" },
    { "\u212AQ", "kQ", false, "Kelvin sign and k" },
    { "Ärger", "ärger", false, "A and a with diaeresis" },
    { "ΣQ", "σQ", false, "capital and small sigma" },
    { "σQ", "ςQ", false, "small and final sigma" },
    { "ǅQ", "ǆQ", false, "title case and small dz with caron" },
    { "İQ", "iQ", false, "I with dot above and i" },
    { "Straße", "STRASSE", false, "sharp s and SS" },
    { "Case Q", "CASE Q", true, "ASCII letters, blanks dropped" },
    { "Label9", "lABEL9", true, "ASCII letters and a digit" },
};

} // namespace cv::test
