#pragma once

#include "core/pomiar.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace czasomer::testy {

// A time source that returns the given readings one after another; past the
// end it keeps returning the last one. Copies share the same script.
class ZegarSkryptowy {
public:
    ZegarSkryptowy() : stan_(std::make_shared<Stan>()) {}

    void dodaj(std::initializer_list<float> odczyty) {
        stan_->odczyty.insert(stan_->odczyty.end(), odczyty);
    }
    // Both readings of one press.
    void nacisniecie(float pierwszy, float drugi) { dodaj({pierwszy, drugi}); }
    std::size_t przeczytane() const { return stan_->nastepny; }

    ZrodloCzasu zrodlo() const {
        return [stan = stan_] {
            if (stan->odczyty.empty()) {
                return 0.0f;
            }
            const std::size_t i =
                stan->nastepny < stan->odczyty.size() ? stan->nastepny++ : stan->odczyty.size() - 1;
            return stan->odczyty[i];
        };
    }

private:
    struct Stan {
        std::vector<float> odczyty;
        std::size_t nastepny = 0;
    };
    std::shared_ptr<Stan> stan_;
};

} // namespace czasomer::testy
