// A second typing of every model table, row by row as the tables are
// printed, compared with the loaded tables entry by entry: a mistyped entry
// in either typing fails here, whatever the relations between the tables.
// Typed independently of model_tables.cpp; do not copy from it.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/model_tables.h"

namespace nbl {
namespace {

// One table as printed: its name and its rows, each a line of decimals.
struct PrintedTable {
  const char* name;
  std::vector<const char*> rows;
};

// clang-format off
const PrintedTable kPrintedTables[] = {
  // LowObliquityFactors, k = 0 to 18
  {"LowObliquityFactors", {"1 0.999 0.998 0.995 0.991 0.986 0.981 0.974 0.966 0.958 0.948 0.937 0.925 0.912 0.901 0.889 0.881 0.879 0.885"}},
  // HighObliquityGrid, one row of 19 per obliquity 45, 47.5, ... 80
  {"HighObliquityGrid", {
      "0.885 0.885 0.885 0.885 0.885 0.885 0.885 0.885 0.885 0.885 0.885 0.885 0.885 0.885 0.885 0.885 0.885 0.885 0.885",  // 0 (45)
      "0.918 0.916 0.912 0.906 0.902 0.901 0.905 0.909 0.912 0.914 0.914 0.914 0.914 0.914 0.914 0.914 0.914 0.914 0.914",  // 1 (47.5)
      "0.968 0.96 0.949 0.932 0.922 0.921 0.928 0.936 0.944 0.951 0.956 0.96 0.961 0.961 0.961 0.961 0.961 0.961 0.961",  // 2 (50)
      "1.05 1.028 1 0.97 0.958 0.952 0.96 0.968 0.982 0.995 1.005 1.015 1.021 1.023 1.023 1.023 1.023 1.023 1.023",  // 3 (52.5)
      "1.153 1.111 1.057 1.008 0.992 0.987 0.993 1.006 1.024 1.042 1.062 1.076 1.088 1.094 1.098 1.098 1.098 1.098 1.098",  // 4 (55)
      "1.272 1.203 1.12 1.053 1.027 1.021 1.031 1.049 1.072 1.094 1.12 1.14 1.154 1.165 1.172 1.179 1.182 1.184 1.184",  // 5 (57.5)
      "1.376 1.29 1.178 1.092 1.058 1.052 1.067 1.089 1.116 1.142 1.172 1.197 1.215 1.231 1.241 1.25 1.257 1.26 1.261",  // 6 (60)
      "1.441 1.354 1.213 1.119 1.083 1.079 1.095 1.119 1.147 1.178 1.211 1.24 1.262 1.28 1.294 1.302 1.31 1.315 1.316",  // 7 (62.5)
      "1.5 1.4 1.232 1.134 1.099 1.094 1.111 1.139 1.165 1.194 1.232 1.262 1.291 1.313 1.326 1.339 1.345 1.351 1.353",  // 8 (65)
      "1.519 1.414 1.232 1.13 1.098 1.092 1.109 1.138 1.165 1.195 1.232 1.265 1.295 1.32 1.337 1.35 1.36 1.365 1.37",  // 9 (67.5)
      "1.498 1.386 1.2 1.109 1.075 1.07 1.087 1.114 1.14 1.171 1.209 1.24 1.27 1.293 1.311 1.325 1.337 1.344 1.349",  // 10 (70)
      "1.448 1.326 1.157 1.064 1.029 1.02 1.037 1.064 1.091 1.119 1.156 1.189 1.217 1.24 1.257 1.268 1.28 1.287 1.292",  // 11 (72.5)
      "1.36 1.255 1.087 1.004 0.968 0.961 0.977 1 1.026 1.055 1.087 1.112 1.149 1.17 1.19 1.202 1.212 1.218 1.221",  // 12 (75)
      "1.26 1.167 1.013 0.932 0.897 0.891 0.906 0.929 0.957 0.98 1.012 1.04 1.066 1.088 1.109 1.121 1.132 1.14 1.145",  // 13 (77.5)
      "1.153 1.071 0.933 0.858 0.826 0.82 0.837 0.853 0.881 0.908 0.933 0.961 0.982 1.007 1.025 1.039 1.049 1.055 1.06",  // 14 (80)
  }},
  {"BandLimit", {"0.01156 0.05 0.075 0.1 0.2549 0.47931 1 2 3 4 6"}},  // bands 1 to 11
  {"BandCoefficient", {"335.2539 516.85754 902.41425 1290.9019 1687.6956 1361.4105 1179.9418 1179.9418 1173.7772 1201.733 1227.3124"}},  // bands 1 to 11
  {"BandExponent", {"0.4336513 0.5306597 0.7166931 0.8549115 0.9713125 0.8141355 0.619609 0.6387357 0.6462927 0.6248678 0.609576"}},  // bands 1 to 11
  {"BandCorrAmplitude", {"0 -0.02 -0.01 0 0 0.02 0 0 0 0 0"}},  // bands 1 to 11
  {"BandCorrRate", {"0 4682.622 7200 0 0 802.1033 0 0 0 0 0"}},  // bands 1 to 11
  {"BandCorrPhase", {"0 54.13111 360 0 0 204.45613 0 0 0 0 0"}},  // bands 1 to 11
  {"NoseFirstRatios", {"1.519 1.414 1.232 1.134 1.099 1.094"}},
  {"CoveringThicknessSteps", {"0 0.03 0.05 0.075 0.1 0.15 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1 1.5 2.5"}},
  {"IntactCapEffects", {"0 0.005 0.015 0.035 0.055 0.075 0.082 0.08 0.07 0.051 0.032 0.018 0.005 0.001 0 0"}},
  {"ShatteredCapEffects cap #1", {"0.12 0.121 0.124 0.131 0.141 0.153 0.167 0.177 0.146 0.055 0 0 0 0 0 0 0"}},
  {"ShatteredCapEffects cap #2", {"0.104 0.105 0.108 0.115 0.125 0.137 0.151 0.165 0.173 0.153 0.097 0.035 0.006 0 0 0 0"}},
  {"HoodEffectGrid", {
      "2.257 2.14 2.023 1.91 1.79 1.68 1.58 1.47 1.4 1.52 1.66 1.475 1 0.46 0.135 0.09 0.084",  // T/D 0 (0)
      "1.52 1.44 1.36 1.27 1.19 1.11 1.035 0.955 0.9 1.01 1.12 0.98 0.614 0.27 0.089 0.059 0.055",  // T/D 1 (0.03)
      "0.96 0.91 0.859 0.805 0.759 0.71 0.66 0.61 0.57 0.645 0.73 0.663 0.376 0.172 0.064 0.046 0.043",  // T/D 2 (0.05)
      "0.62 0.57 0.535 0.5 0.465 0.43 0.39 0.35 0.32 0.37 0.455 0.394 0.24 0.12 0.05 0.039 0.037",  // T/D 3 (0.075)
      "0.382 0.353 0.322 0.297 0.272 0.251 0.227 0.205 0.18 0.217 0.291 0.264 0.171 0.09 0.043 0.035 0.034",  // T/D 4 (0.1)
      "0.191 0.176 0.164 0.152 0.14 0.13 0.12 0.109 0.098 0.114 0.153 0.147 0.103 0.061 0.035 0.031 0.031",  // T/D 5 (0.15)
      "0.119 0.111 0.104 0.097 0.09 0.085 0.079 0.073 0.066 0.076 0.098 0.097 0.073 0.047 0.032 0.029 0.029",  // T/D 6 (0.2)
      "0.069 0.065 0.062 0.059 0.056 0.053 0.05 0.047 0.045 0.049 0.06 0.059 0.047 0.036 0.029 0.027 0.027",  // T/D 7 (0.3)
      "0.054 0.052 0.05 0.048 0.046 0.044 0.043 0.044 0.047 0.051 0.051 0.046 0.038 0.03 0.027 0.027 0.027",  // T/D 8 (0.4)
      "0.052 0.05 0.048 0.047 0.046 0.046 0.047 0.05 0.057 0.065 0.059 0.047 0.037 0.029 0.026 0.026 0.026",  // T/D 9 (0.5)
      "0.055 0.054 0.053 0.052 0.051 0.051 0.054 0.059 0.068 0.082 0.075 0.054 0.039 0.029 0.026 0.026 0.026",  // T/D 10 (0.6)
      "0.061 0.06 0.059 0.058 0.058 0.059 0.063 0.07 0.081 0.098 0.094 0.06 0.041 0.029 0.026 0.026 0.026",  // T/D 11 (0.7)
      "0.067 0.066 0.066 0.065 0.065 0.066 0.07 0.077 0.088 0.11 0.114 0.065 0.041 0.029 0.026 0.025 0.025",  // T/D 12 (0.8)
      "0.071 0.071 0.07 0.07 0.07 0.072 0.075 0.082 0.095 0.118 0.126 0.066 0.04 0.029 0.025 0.025 0.025",  // T/D 13 (0.9)
      "0.073 0.073 0.073 0.073 0.073 0.074 0.078 0.085 0.098 0.123 0.133 0.066 0.04 0.028 0.025 0.025 0.025",  // T/D 14 (1)
      "0.075 0.075 0.075 0.075 0.075 0.075 0.079 0.087 0.101 0.128 0.139 0.066 0.04 0.028 0.025 0.025 0.025",  // T/D 15 (1.5)
      "0.076 0.076 0.076 0.076 0.076 0.077 0.08 0.088 0.104 0.132 0.143 0.066 0.04 0.025 0.024 0.024 0.024",  // T/D 16 (2.5)
  }},
  {"WindscreenEffectGrid", {
      "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",  // T/D 0 (0)
      "0.865 0.92 0.959 0.981 1 1.012 1.025 1.03 1.02 1 0.96 0.4 0.236 0.112 0.07 0.053 0.047",  // T/D 1 (0.03)
      "0.586 0.638 0.67 0.685 0.699 0.711 0.723 0.73 0.723 0.7 0.585 0.302 0.15 0.078 0.052 0.042 0.038",  // T/D 2 (0.05)
      "0.38 0.418 0.45 0.459 0.47 0.477 0.482 0.48 0.473 0.44 0.311 0.185 0.102 0.059 0.043 0.036 0.034",  // T/D 3 (0.075)
      "0.228 0.25 0.266 0.278 0.285 0.292 0.295 0.299 0.292 0.264 0.201 0.129 0.078 0.049 0.038 0.033 0.031",  // T/D 4 (0.1)
      "0.12 0.129 0.137 0.143 0.146 0.149 0.151 0.152 0.149 0.136 0.11 0.078 0.054 0.038 0.032 0.03 0.029",  // T/D 5 (0.15)
      "0.078 0.083 0.087 0.091 0.093 0.095 0.096 0.097 0.096 0.088 0.074 0.056 0.043 0.033 0.03 0.028 0.028",  // T/D 6 (0.2)
      "0.05 0.052 0.054 0.056 0.057 0.058 0.059 0.059 0.058 0.055 0.048 0.04 0.033 0.029 0.027 0.027 0.027",  // T/D 7 (0.3)
      "0.042 0.043 0.044 0.045 0.045 0.045 0.046 0.047 0.049 0.049 0.042 0.035 0.03 0.028 0.027 0.026 0.026",  // T/D 8 (0.4)
      "0.042 0.042 0.042 0.043 0.043 0.044 0.045 0.047 0.052 0.055 0.043 0.033 0.029 0.027 0.026 0.026 0.026",  // T/D 9 (0.5)
      "0.045 0.045 0.045 0.045 0.045 0.046 0.048 0.052 0.059 0.068 0.057 0.037 0.029 0.027 0.026 0.026 0.026",  // T/D 10 (0.6)
      "0.05 0.05 0.05 0.05 0.05 0.051 0.053 0.058 0.067 0.082 0.068 0.04 0.029 0.027 0.026 0.026 0.026",  // T/D 11 (0.7)
      "0.055 0.055 0.055 0.055 0.055 0.056 0.059 0.064 0.074 0.093 0.074 0.041 0.029 0.026 0.026 0.026 0.026",  // T/D 12 (0.8)
      "0.059 0.059 0.059 0.059 0.059 0.06 0.063 0.069 0.08 0.1 0.078 0.042 0.029 0.026 0.026 0.026 0.026",  // T/D 13 (0.9)
      "0.061 0.061 0.061 0.061 0.061 0.062 0.066 0.072 0.083 0.105 0.079 0.043 0.029 0.026 0.026 0.026 0.026",  // T/D 14 (1)
      "0.063 0.063 0.063 0.063 0.063 0.064 0.0695 0.0755 0.086 0.109 0.08 0.043 0.029 0.026 0.026 0.026 0.026",  // T/D 15 (1.5)
      "0.064 0.064 0.064 0.064 0.064 0.065 0.068 0.074 0.088 0.112 0.081 0.043 0.029 0.026 0.026 0.026 0.026",  // T/D 16 (2.5)
  }},

};
// clang-format on

// The decimals of one printed row, each converted to the nearest float.
std::vector<float> Decimals(const char* row) {
  std::vector<float> values;
  const char* p = row;
  for (;;) {
    char* end = nullptr;
    const float v = std::strtof(p, &end);
    if (end == p) break;
    values.push_back(v);
    p = end;
  }
  return values;
}

template <std::size_t N>
std::vector<float> Row(const std::array<float, N>& row) {
  return {row.begin(), row.end()};
}

// The loaded table of that name, one vector per printed row. The band
// columns leave out their unused entry 0.
std::vector<std::vector<float>> Loaded(const ModelTables& t, const std::string& name) {
  const auto band = [](const std::array<float, 12>& column) {
    return std::vector<std::vector<float>>{{column.begin() + 1, column.end()}};
  };
  const auto grid = [](const auto& g) {
    std::vector<std::vector<float>> rows;
    for (const auto& r : g) rows.push_back(Row(r));
    return rows;
  };
  if (name == "LowObliquityFactors") return {Row(t.LowObliquityFactors)};
  if (name == "HighObliquityGrid") return grid(t.HighObliquityGrid);
  if (name == "BandLimit") return band(t.BandLimit);
  if (name == "BandCoefficient") return band(t.BandCoefficient);
  if (name == "BandExponent") return band(t.BandExponent);
  if (name == "BandCorrAmplitude") return band(t.BandCorrAmplitude);
  if (name == "BandCorrRate") return band(t.BandCorrRate);
  if (name == "BandCorrPhase") return band(t.BandCorrPhase);
  if (name == "NoseFirstRatios") return {Row(t.NoseFirstRatios)};
  if (name == "CoveringThicknessSteps") return {Row(t.CoveringThicknessSteps)};
  if (name == "IntactCapEffects") return {Row(t.IntactCapEffects)};
  if (name == "ShatteredCapEffects cap #1") return {Row(t.ShatteredCapEffects[0])};
  if (name == "ShatteredCapEffects cap #2") return {Row(t.ShatteredCapEffects[1])};
  if (name == "HoodEffectGrid") return grid(t.HoodEffectGrid);
  if (name == "WindscreenEffectGrid") return grid(t.WindscreenEffectGrid);
  ADD_FAILURE() << "no table " << name;
  return {};
}

TEST(ModelTablesSecondTyping, EveryEntryAgrees) {
  ModelTables t;
  LoadModelTables(t);
  for (const PrintedTable& printed : kPrintedTables) {
    SCOPED_TRACE(printed.name);
    const std::vector<std::vector<float>> loaded = Loaded(t, printed.name);
    ASSERT_EQ(loaded.size(), printed.rows.size());
    for (std::size_t i = 0; i < loaded.size(); ++i) {
      const std::vector<float> typed = Decimals(printed.rows[i]);
      ASSERT_EQ(loaded[i].size(), typed.size()) << "row " << i;
      for (std::size_t j = 0; j < typed.size(); ++j) {
        EXPECT_EQ(loaded[i][j], typed[j]) << "row " << i << ", entry " << j;
      }
    }
  }
  // Entry 0 of every band column is an unused 0.
  for (const auto* column : {&t.BandLimit, &t.BandCoefficient, &t.BandExponent,
                             &t.BandCorrAmplitude, &t.BandCorrRate, &t.BandCorrPhase}) {
    EXPECT_EQ((*column)[0], 0.0f);
  }
}

}  // namespace
}  // namespace nbl
