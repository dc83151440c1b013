// Which weights, volumes and prices an article may take.
#pragma once

namespace chariot {

// True when `v` is above 0 and still above 0 once the article file has written it with two
// decimals: a value that "%.2f" writes "0.00" (below 0.005, and 0.005 typed, whose float lies just
// below) would come back as 0 at the next session.
[[nodiscard]] bool valeur_article_valide(float v);

}  // namespace chariot
