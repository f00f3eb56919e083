// The statistics of one sample: agreement with R's circular package on
// published data sets, the -999 and -998 rules at their edges, case
// selection by subgroup, weights, calendar angles and grouped data.
//
// References from R 4.2 with the circular package 0.4-95, printed with
// sprintf("%.15g", ...), on the data sets of that package:
//   x <- circular(a, units="degrees")
//   mean: as.numeric(mean(x)) %% 360     r: rho.circular(x)
//   kappa: A1inv(rho.circular(x)) for n > 15, mle.vonmises(x, bias=TRUE)$kappa below
//   variance: var.circular(x)             sd: sd.circular(x) * 180 / pi
//   Rayleigh: rayleigh.test(x)$p.value
//   V test: rayleigh.test(x, mu=circular(0, units="degrees"))$statistic and $p.value
//   Rao: rao.spacing.test(x)$statistic    Kuiper: kuiper.test(x)$statistic
//   Watson: watson.test(x, dist="uniform")$statistic, and dist="vonmises" for n > 15
//   (where both estimate kappa by A1inv of r; U² does not depend on where
//   the circle is cut, so the different centring of R does not matter).
#include "stats/BasicStats.h"

#include "SampleBuilder.h"

#include "base/Exceptions.h"
#include "datamodel/CalendarVariables.h"
#include "datamodel/CircConvert.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavGroup.h"
#include "datamodel/ZavMarkers.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxDLib.h"
#include "foundation/StatusCtrls.h"
#include "stats/StatsList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace zav;

namespace {

constexpr double Missing = MissingValue;

TStatOptions allTests()
{
    return {true, true, true, true, true, true, true};
}

class BasicStatsTest : public ::testing::Test {
protected:
    TZavCircular &addCircular(const std::vector<double> &values, int type = vtAngles)
    {
        auto *variable = dynamic_cast<TZavCircular *>(data.AddVariable(type, ""));
        fill(*variable, values);
        return *variable;
    }

    TZavVariable &addLinear(const std::vector<double> &values)
    {
        auto *variable = dynamic_cast<TZavFloat *>(data.AddVariable(vtLinear, "Length"));
        fill(*variable, values);
        return *variable;
    }

    static void fill(TZavFloat &variable, const std::vector<double> &values)
    {
        for (size_t i = 0; i < values.size(); ++i) {
            const auto c = static_cast<int32_t>(i + 1);
            if (values[i] == Missing)
                variable.SetMissingValue(c);
            else
                variable.SetDat(c, values[i]);
        }
    }

    static std::unique_ptr<TZavBasicStats> stats(const TZavCircular &variable, TTestDist dist = tdUniform,
                                                 double expMean = 0, const TZavVariable *group = nullptr,
                                                 const std::string &groupName = "")
    {
        const TStatOptions options = allTests();
        return std::make_unique<TZavBasicStats>(variable, group, groupName, expMean, dist, &options, false);
    }

    TZav2Dat data;
};

void expectNothingCalculatedBeyondN(const TZavBasicStats &s)
{
    for (long double value : {s.GetMeanAngle(), s.GetR(), s.GetKappa(), s.GetCircVariance(), s.GetCircStdDev(),
                              s.GetStdError(), s.GetConfInt95(), s.GetConfInt99(), s.GetMedian(), s.GetRayleighP(),
                              s.GetWeightedR(), s.GetWeightedMeanAngle()})
        EXPECT_EQ(value, -999);
    for (double value : {s.GetRayleighZ(), s.GetVTestV(), s.GetVTestP(), s.GetRaoU(), s.GetWatsonU2(),
                         s.GetKuiperV(), s.GetChiSquare(), s.GetChiSquareP()})
        EXPECT_EQ(value, -999);
    EXPECT_EQ(s.GetRaoPText(), "*****");
    EXPECT_EQ(s.GetWatsonPText(), "*****");
    EXPECT_EQ(s.GetKuiperPText(), "*****");
}

struct RReference {
    const char *name;
    std::vector<double> angles;
    double mean, r, kappa, variance, sdDegrees, rayleighP, v, vP, raoU, watsonU2, watsonVonMises, kuiperV;
    // Our median: the circular mean of the candidates R lists in
    // attr(median.circular(x), "medians").
    double median;
};

const std::vector<RReference> &references()
{
    static const std::vector<RReference> table = {
        {"fisherB11c",
         {0, 1, 3, 3, 8, 13, 16, 18, 30, 31, 43, 45, 147, 298, 329, 332, 335, 340, 350, 354, 356, 357},
         3.10037213106225, 0.829767051817973, 3.27932669863831, 0.170232948182027, 35.0030114630508,
         1.20312193154941e-07, 0.828552537606229, 1.15144364156273e-08, 234.909090909091, 0.958007570540112,
         0.06780086705874, 3.41771666347314, 2},
        {"fisherB10c$set2 %% 360",
         {314, 10, 357, 351, 19, 355, 49, 24, 14, 14, 4, 346, 356, 30, 4, 188,
          24, 354, 328, 232, 292, 348, 8, 21, 10, 349, 348, 25, 24, 353, 18, 357},
         0.886864960975929, 0.815102739504382, 3.05860865991119, 0.184897260495618, 36.637155560395,
         1.02846429456465e-09, 0.815005095987173, 7.21734411736619e-11, 237.25, 1.40677715687693,
         0.216134544543686, 4.04107984196208, 0.5},
        {"fisherB4c",
         {2,   9,   18,  24,  30,  35,  35,  39,  39,  44,  44,  49,  56,  70,  76,  76,  81,
          86,  91,  112, 121, 127, 133, 134, 138, 147, 152, 157, 166, 171, 177, 187, 206, 210,
          211, 215, 238, 246, 269, 270, 285, 292, 305, 315, 325, 328, 329, 343, 354, 359},
         60.7744842621486, 0.179834547558289, 0.365641769557148, 0.820165452441711, 106.135479902728,
         0.198488676707891, 0.0878039215341703, 0.190628749398104, 104.6, 0.100082773333333,
         0.0216768789523609, 1.10110135549997, 46.5},
        // 15 cases: kappa with the small-sample correction, no von Mises U².
        {"fisherB12c",
         {85, 135, 135, 140, 145, 150, 150, 150, 160, 285, 200, 210, 220, 225, 270},
         172.118575326216, 0.637358732064767, 1.59191304937265, 0.362641267935233, 54.381067438025,
         0.00131804385014049, -0.631338222863066, 0.999854277319856, 199, 0.37758207133059, -1,
         2.2494730938607, 150},
    };
    return table;
}

} // namespace

TEST_F(BasicStatsTest, AgreesWithRsCircularPackage)
{
    for (const RReference &ref : references()) {
        SCOPED_TRACE(ref.name);
        const TZavCircular &angles = addCircular(ref.angles);
        const auto s = stats(angles);
        EXPECT_EQ(s->GetN(), static_cast<int32_t>(ref.angles.size()));
        EXPECT_NEAR(double(s->GetMeanAngle()), ref.mean, 1e-10);
        EXPECT_NEAR(double(s->GetR()), ref.r, 1e-13);
        EXPECT_NEAR(double(s->GetKappa()), ref.kappa, 1e-12);
        EXPECT_NEAR(double(s->GetCircVariance()), ref.variance, 1e-13);
        EXPECT_NEAR(double(s->GetCircStdDev()), ref.sdDegrees, 1e-10);
        EXPECT_NEAR(double(s->GetRayleighP()), ref.rayleighP, 1e-12 * std::max(ref.rayleighP, 1e-3));
        EXPECT_NEAR(s->GetVTestV(), ref.v, 1e-13);
        EXPECT_NEAR(s->GetVTestP(), ref.vP, 1e-9 * std::max(ref.vP, 1e-3));
        EXPECT_NEAR(s->GetRaoU(), ref.raoU, 1e-9);
        EXPECT_NEAR(s->GetWatsonU2(), ref.watsonU2, 1e-12);
        EXPECT_NEAR(s->GetKuiperV(), ref.kuiperV, 1e-12);
        EXPECT_NEAR(std::remainder(double(s->GetMedian()) - ref.median, 360), 0, 1e-9);
        if (ref.watsonVonMises >= 0) {
            // The Bessel approximations behind the distribution function
            // hold about seven digits.
            EXPECT_NEAR(stats(angles, tdVonMises)->GetWatsonU2(), ref.watsonVonMises, 2e-6);
        }
    }
}

TEST_F(BasicStatsTest, VTestAgainstAnExpectedMean)
{
    // t <- rayleigh.test(circular(fisherB11c, units="degrees"), mu=circular(mu, units="degrees"))
    // sprintf("%.15g", c(t$statistic, t$p.value)) for mu = 30 and 200
    struct Row {
        double expMean, v, p;
    };
    const TZavCircular &angles = addCircular(references()[0].angles);
    for (const Row &row : {Row{30, 0.739986645233653, 8.31677273209526e-08},
                           Row{200, -0.793933953437054, 0.999999977287971}}) {
        SCOPED_TRACE(row.expMean);
        const auto s = stats(angles, tdUniform, row.expMean);
        EXPECT_NEAR(s->GetVTestV(), row.v, 1e-13);
        EXPECT_NEAR(s->GetVTestU(), row.v * std::sqrt(2.0 * 22), 1e-12);
        EXPECT_NEAR(s->GetVTestP(), row.p, 1e-9 * std::max(row.p, 1e-3));
    }
}

TEST_F(BasicStatsTest, VTestOfAxialDataComparesAxes)
{
    // a <- c(10, 20, 195, 200, 15, 30, 185, 5, 170, 40)
    // t <- rayleigh.test(circular((2*a) %% 360, units="degrees"), mu=circular((2*mu) %% 360, units="degrees"))
    // sprintf("%.15g", c(t$statistic, t$p.value)) for mu = 190, 100 and 55
    struct Row {
        double expMean, v, p;
    };
    const TZavCircular &axes = addCircular({10, 20, 195, 200, 15, 30, 185, 5, 170, 40}, vtAxial);
    for (const Row &row : {Row{190, 0.88507051398586, 7.26631821898775e-08},
                           Row{100, -0.88507051398586, 0.999999927336818},
                           Row{55, 0.155006569043578, 0.247576483269533}}) {
        SCOPED_TRACE(row.expMean);
        const auto s = stats(axes, tdUniform, row.expMean);
        EXPECT_NEAR(s->GetVTestV(), row.v, 1e-13);
        EXPECT_NEAR(s->GetVTestP(), row.p, 1e-9 * std::max(row.p, 1e-3));
    }
}

TEST_F(BasicStatsTest, TooConcentratedForTheVonMisesTests)
{
    // Twelve angles within a hundredth of a degree: kappa lies far above
    // 11000, where the distribution function would end the whole analysis
    // with a message. The tests give up on the sample quietly instead.
    ScriptedMessageSink sink;
    ScopedMessageSink installed(sink);
    std::vector<double> tight;
    for (int i = 0; i < 12; ++i)
        tight.push_back(40 + i * 0.001);
    const TZavCircular &angles = addCircular(tight);
    const auto vonMises = stats(angles, tdVonMises);
    EXPECT_GT(vonMises->GetKappa(), 11000);
    EXPECT_EQ(vonMises->GetWatsonU2(), -999);
    EXPECT_EQ(vonMises->GetWatsonPText(), "*****");
    EXPECT_EQ(vonMises->GetKuiperV(), -999);
    EXPECT_EQ(vonMises->GetKuiperPText(), "*****");
    EXPECT_TRUE(sink.Texts().empty());
    // Against the uniform distribution no concentration is needed.
    const auto uniform = stats(angles, tdUniform);
    EXPECT_NE(uniform->GetWatsonU2(), -999);
    EXPECT_EQ(uniform->GetKuiperPText(), "< 0.01");
}

TEST_F(BasicStatsTest, StandardErrorAndIntervals)
{
    const auto s = stats(addCircular(references()[0].angles));
    // 57.29577951308232 / sqrt(A1inv(r) * r * 22) with r and A1inv from R.
    EXPECT_NEAR(double(s->GetStdError()), 7.4052692981226, 1e-10);
    EXPECT_NEAR(double(s->GetConfInt95()), 1.9604 * 7.4052692981226, 1e-9);
    EXPECT_NEAR(double(s->GetConfInt99()), 2.5762 * 7.4052692981226, 1e-9);
    EXPECT_FALSE(s->IsLowConcentration());
    EXPECT_TRUE(stats(addCircular(references()[2].angles))->IsLowConcentration());

    // 8 cases at 0 and 8 at 174: r = 0.052, kappa = 0.105, so the 95%
    // interval would exceed the circle: no standard error, no intervals.
    std::vector<double> wide(8, 0.0);
    wide.insert(wide.end(), 8, 174.0);
    const auto w = stats(addCircular(wide));
    EXPECT_GT(w->GetKappa(), 0);
    EXPECT_NE(w->GetCircVariance(), -999);
    EXPECT_EQ(w->GetStdError(), -999);
    EXPECT_EQ(w->GetConfInt95(), -999);
    EXPECT_EQ(w->GetConfInt99(), -999);
}

TEST_F(BasicStatsTest, NoUsableCasesLeaveEverythingUncalculated)
{
    const auto s = stats(addCircular({Missing, Missing}));
    EXPECT_EQ(s->GetN(), 0);
    expectNothingCalculatedBeyondN(*s);
    EXPECT_TRUE(s->IsLowConcentration());
}

TEST_F(BasicStatsTest, EveryCircularClassGivesASample)
{
    for (int type = vtAngles; type <= vtCompass; ++type) {
        SCOPED_TRACE(VarTypeName(type));
        auto *variable = dynamic_cast<TZavCircular *>(data.AddVariable(type, ""));
        ASSERT_NE(variable, nullptr);
        EXPECT_EQ(stats(*variable)->GetN(), 0);
        for (int32_t i = 1; i <= 3; ++i)
            variable->SetAngle(i, 100.0 * i);
        const auto s = stats(*variable);
        EXPECT_EQ(s->GetN(), 3);
        EXPECT_EQ(s->GetDataType(), type);
        EXPECT_GE(s->GetR(), 0);
        EXPECT_LE(s->GetR(), 1);
    }
}

TEST_F(BasicStatsTest, IdenticalAnglesHaveLengthOneButNoConcentration)
{
    // Sums of unit vectors may come out a hair above 1; r must still be 1,
    // never an invalid length for the concentration estimate.
    for (double angle : {0.0, 37.3, 123.456, 200.1, 359.9}) {
        for (int n = 1; n <= 40; ++n) {
            SCOPED_TRACE(::testing::Message() << n << " x " << angle);
            std::unique_ptr<TZavBasicStats> s;
            ASSERT_NO_THROW(s = stats(addCircular(std::vector<double>(size_t(n), angle))));
            EXPECT_EQ(s->GetR(), 1);
            EXPECT_NEAR(double(s->GetMeanAngle()), angle, 1e-9);
            EXPECT_EQ(s->GetKappa(), -999);
            EXPECT_EQ(s->GetCircVariance(), -999);
            EXPECT_EQ(s->GetCircStdDev(), -999);
            EXPECT_EQ(s->GetStdError(), -999);
            EXPECT_EQ(s->GetConfInt95(), -999);
            EXPECT_EQ(s->GetMedian(), angle);
        }
    }
}

TEST_F(BasicStatsTest, BalancedSamplesHaveNoMeanDirection)
{
    const std::vector<std::vector<double>> samples = {
        {0, 180}, {90, 270}, {0, 120, 240}, {10.1, 130.1, 250.1}, {0, 72, 144, 216, 288}, {0, 90, 180, 270}};
    for (const auto &angles : samples) {
        SCOPED_TRACE(::testing::PrintToString(angles));
        const auto s = stats(addCircular(angles));
        EXPECT_EQ(s->GetR(), 0);
        EXPECT_EQ(s->GetMeanAngle(), -999);
        EXPECT_EQ(s->GetKappa(), -999);
        EXPECT_EQ(s->GetCircVariance(), -999);
        EXPECT_EQ(s->GetStdError(), -999);
        EXPECT_EQ(s->GetMedian(), -999);
        // The uniformity tests still run.
        EXPECT_EQ(s->GetRayleighZ(), 0);
        EXPECT_EQ(s->GetRayleighP(), 1);
        EXPECT_EQ(s->GetVTestV(), 0);
    }
    // Balanced, yet one angle lies nearest to all the others: the median
    // still goes with the mean direction. Five angles and the two unit
    // vectors that cancel their resultant.
    std::vector<double> lopsided{60, 130, 240, 280, 300};
    long double c = 0, s = 0;
    for (double a : lopsided) {
        c -= std::cos(a * M_PI / 180);
        s -= std::sin(a * M_PI / 180);
    }
    const double towards = double(std::atan2(s, c)) * 180 / M_PI;
    const double aside = std::acos(double(std::hypot(c, s)) / 2) * 180 / M_PI;
    for (double a : {towards + aside, towards - aside})
        lopsided.push_back(std::fmod(a + 360, 360));
    TStatOptions median;
    median.MedianAng = true;
    const TZavBasicStats noMedian(addCircular(lopsided), nullptr, "", 0, tdUniform, &median, true);
    EXPECT_EQ(noMedian.GetR(), 0);
    EXPECT_EQ(noMedian.GetMedian(), -999);

    const auto square = stats(addCircular({0, 90, 180, 270}));
    EXPECT_EQ(square->GetRaoU(), 0);
    EXPECT_EQ(square->GetRaoPText(), "> 0.99");
    EXPECT_EQ(square->GetKuiperPText(), "> 0.15");
    // The von Mises tests need a concentration.
    const auto vonMises = stats(addCircular({0, 90, 180, 270}), tdVonMises);
    EXPECT_EQ(vonMises->GetKuiperV(), -999);
    EXPECT_EQ(vonMises->GetKuiperPText(), "*****");
}

TEST_F(BasicStatsTest, RayleighAroundFiftyCases)
{
    // x <- circular(seq(0, by=5, length.out=n), units="degrees");
    // rayleigh.test(x)$p.value for n = 49 and 50.
    for (const auto &[n, p] : {std::pair{49, 0.000382355970409525}, std::pair{50, 0.000864445150199388}}) {
        std::vector<double> angles;
        for (int i = 0; i < n; ++i)
            angles.push_back(5.0 * i);
        EXPECT_NEAR(double(stats(addCircular(angles))->GetRayleighP()), p, 1e-15) << n;
    }
}

TEST_F(BasicStatsTest, GroupedDataCorrectRFromWidthThirty)
{
    // rho.circular(circular(c(0,0,30,30,30,60,60,90,330,330), units="degrees"))
    // = 0.8011049527761; times (pi/12)/sin(pi/12) = 0.810329804425999.
    const std::vector<double> angles{0, 0, 30, 30, 30, 60, 60, 90, 330, 330};
    struct Width {
        double width;
        double r;
    };
    for (const Width &w : {Width{0, 0.8011049527761}, Width{20, 0.8011049527761}, Width{30, 0.810329804425999}}) {
        SCOPED_TRACE(w.width);
        TZavCircular &variable = addCircular(angles);
        variable.GroupWidth = w.width;
        const auto s = stats(variable);
        EXPECT_NEAR(double(s->GetR()), w.r, 1e-13);
        if (w.width != 0) {
            EXPECT_EQ(s->GetRaoU(), -998);
            EXPECT_EQ(s->GetWatsonU2(), -998);
            EXPECT_EQ(s->GetKuiperV(), -998);
            EXPECT_EQ(s->GetRaoPText(), "-----");
            EXPECT_EQ(s->GetWatsonPText(), "-----");
            EXPECT_EQ(s->GetKuiperPText(), "-----");
        }
    }
    // A wide class can push the corrected r past 1: it stops at 1.
    TZavCircular &tight = addCircular({0, 0, 0, 90});
    tight.GroupWidth = 90;
    EXPECT_LE(stats(tight)->GetR(), 1);
}

TEST_F(BasicStatsTest, AxialDataAreDoubledAndHalvedBack)
{
    // d <- circular(c(20,20,60), units="degrees") (the doubled 10, 190, 30):
    // mean(d)/2 = 16.5412444170175, (1 - rho)/2 = 0.0267084005347962,
    // sd.circular(d)*180/pi/2 = 9.4924782082469.
    const auto s = stats(addCircular({10, 190, 30}, vtAxial));
    EXPECT_TRUE(s->IsAxial());
    EXPECT_NEAR(double(s->GetMeanAngle()), 16.5412444170175, 1e-10);
    EXPECT_NEAR(double(s->GetR()), 0.946583198930408, 1e-13);
    EXPECT_NEAR(double(s->GetCircVariance()), 0.0267084005347962, 1e-13);
    EXPECT_NEAR(double(s->GetCircStdDev()), 9.4924782082469, 1e-10);
    EXPECT_EQ(s->GetSortedAngle(1), 20);
    EXPECT_EQ(s->GetSortedAngle(3), 60);
    EXPECT_THROW(s->GetSortedAngle(4), ERangeError);

    // 10 and 190 are one axis: r = 1.
    EXPECT_NEAR(double(stats(addCircular({10, 190}, vtAxial))->GetMeanAngle()), 10, 1e-12);
}

TEST_F(BasicStatsTest, AxialSamplesAgainstTheVonMisesDistribution)
{
    // The tests see the doubled angles, so the fitted distribution must be
    // centred on the doubled mean. With a the axial angles below:
    //   d <- circular((2*a) %% 360, units="degrees")
    //   (as.numeric(mean(d)) %% 360)/2, rho.circular(d), A1inv(rho.circular(d)),
    //   watson.test(d, dist="vonmises")$statistic,
    //   watson.test(d, dist="uniform")$statistic, kuiper.test(d)$statistic
    const TZavCircular &axes = addCircular(
        {12, 25, 31, 33, 40, 47, 51, 58, 66, 70, 172, 168, 160, 155, 150, 15, 22, 38, 44, 63, 178, 5}, vtAxial);
    const auto s = stats(axes, tdVonMises);
    EXPECT_NEAR(double(s->GetMeanAngle()), 25.6182341853859, 1e-10);
    EXPECT_NEAR(double(s->GetR()), 0.544154721719765, 1e-13);
    EXPECT_NEAR(double(s->GetKappa()), 1.29967758377873, 1e-12);
    // The Bessel approximations behind the distribution function hold
    // about seven digits.
    EXPECT_NEAR(s->GetWatsonU2(), 0.0344920504618594, 2e-6);
    // Critical value at 0.5 between the kappa rows 1 and 1.5, in 1000/kappa:
    // f = (1000 - 1000/1.29967758) / (1000 - 1000/1.5) = 0.69174,
    // 0.039 + (1 - f)(0.035 - 0.039) = 0.03777, above U².
    EXPECT_EQ(s->GetWatsonPText(), "> 0.5");

    const auto u = stats(axes);
    EXPECT_NEAR(u->GetWatsonU2(), 0.352195376631327, 1e-12);
    EXPECT_NEAR(u->GetKuiperV(), 2.17625952522168, 1e-12);
}

TEST_F(BasicStatsTest, WeekAndDayOfYearEnterAsAngles)
{
    auto &weeks = dynamic_cast<TZavWOY &>(addCircular({1, 2, 3}, vtWeekOfYear));
    const auto s = stats(weeks);
    EXPECT_NEAR(double(s->GetMeanAngle()), WeekToAngle(2, 52), 1e-9);
    const auto plain = stats(addCircular({WeekToAngle(1, 52), WeekToAngle(2, 52), WeekToAngle(3, 52)}));
    EXPECT_NEAR(double(s->GetR()), double(plain->GetR()), 1e-15);

    auto &days = dynamic_cast<TZavDOY &>(addCircular({100, 200, 300, 365}, vtDayOfYear));
    const auto d = stats(days);
    const auto dPlain = stats(addCircular({DayOfYearToAngle(100, 365), DayOfYearToAngle(200, 365),
                                           DayOfYearToAngle(300, 365), DayOfYearToAngle(365, 365)}));
    EXPECT_NEAR(double(d->GetMeanAngle()), double(dPlain->GetMeanAngle()), 1e-9);
    EXPECT_NEAR(double(d->GetR()), double(dPlain->GetR()), 1e-15);
}

TEST_F(BasicStatsTest, SubgroupSelection)
{
    TZavCircular &angles = addCircular({10, 20, 30, 40, 50, Missing, 70});
    auto *group = dynamic_cast<TZavGroup *>(data.AddVariable(vtSubgroup, "Site"));
    const std::vector<std::string> labels{"a", "b", "a", "", "a", "a", "b"};
    for (size_t i = 0; i < labels.size(); ++i)
        group->SetAsString(int32_t(i + 1), labels[i]);
    // A never-filled cell inside a named group is skipped, not read as an angle.
    angles.SetEmpty(5);

    const auto a = stats(angles, tdUniform, 0, group, "a");
    EXPECT_EQ(a->GetN(), 2); // 10 and 30; 50 is empty and case 6 missing
    EXPECT_EQ(a->GroupName, "a");
    EXPECT_NEAR(double(a->GetMeanAngle()), 20, 1e-12);
    EXPECT_EQ(stats(angles, tdUniform, 0, group, "b")->GetN(), 2);
    EXPECT_EQ(stats(angles, tdUniform, 0, group, "A")->GetN(), 0);

    const auto none = stats(angles, tdUniform, 0, group, MissingGroupName);
    EXPECT_EQ(none->GroupName, "No group");
    EXPECT_EQ(none->GetN(), 1);
    EXPECT_EQ(none->GetSortedAngle(1), 40);

    const auto all = stats(angles, tdUniform, 0, group, "");
    EXPECT_EQ(all->GetN(), 5);
    EXPECT_EQ(all->GroupVar, group);
}

TEST_F(BasicStatsTest, WeightedMeanSkipsCasesWithoutWeight)
{
    TZavCircular &angles = addCircular({0, 90, 180, 300});
    TZavVariable &lengths = addLinear({3, 2, 1, Missing});
    angles.SetPairedVar(&lengths);
    const auto s = stats(angles);
    // Weighted components over the three weighted cases: (3 - 1, 2) / 3.
    EXPECT_NEAR(double(s->GetWeightedR()), std::hypot(2.0, 2.0) / 3, 1e-15);
    EXPECT_NEAR(double(s->GetWeightedMeanAngle()), 45, 1e-12);
    EXPECT_EQ(s->WeightMax, 3);
    EXPECT_EQ(s->WeightMean, 2);
    EXPECT_EQ(s->WeightStdDev, 1);
    EXPECT_NEAR(double(s->GetWeightedRScaled()), std::hypot(2.0, 2.0) / 9, 1e-15);

    // Weights that balance opposite angles: no direction, no division by zero.
    TZavCircular &opposite = addCircular({0, 180, 180});
    TZavVariable &balancing = addLinear({2, 1, 1});
    opposite.SetPairedVar(&balancing);
    const auto o = stats(opposite);
    EXPECT_NEAR(double(o->GetR()), 1.0 / 3, 1e-15);
    EXPECT_EQ(o->GetWeightedR(), 0);
    EXPECT_EQ(o->GetWeightedMeanAngle(), -999);

    // A sample without mean direction has no weighted mean either.
    TZavCircular &balanced = addCircular({0, 180});
    TZavVariable &unequal = addLinear({2, 5});
    balanced.SetPairedVar(&unequal);
    const auto b = stats(balanced);
    EXPECT_EQ(b->GetWeightedR(), -999);
    EXPECT_EQ(b->GetWeightedMeanAngle(), -999);
    EXPECT_EQ(b->WeightMax, -999);

    // Weights all zero: no scaled length either.
    TZavCircular &zeroWeighted = addCircular({10, 20});
    TZavVariable &zeros = addLinear({0, 0});
    zeroWeighted.SetPairedVar(&zeros);
    const auto z = stats(zeroWeighted);
    EXPECT_EQ(z->GetWeightedMeanAngle(), -999);
    EXPECT_EQ(z->GetWeightedRScaled(), -999);

    // No partner: weighted results stay uncalculated.
    const auto single = stats(addCircular({10, 20}));
    EXPECT_EQ(single->GetWeightedR(), -999);
    EXPECT_EQ(single->WeightMax, -999);
}

TEST_F(BasicStatsTest, ChiSquaredNeedsTwoExpectedCasesPerClass)
{
    // Width 30: 12 classes. 23 cases fall short of 2 per class.
    std::vector<double> angles;
    for (int k = 0; k < 12; ++k)
        angles.insert(angles.end(), 2, 15.0 + 30 * k);
    std::vector<double> short23(angles.begin(), angles.end() - 1);
    TZavCircular &few = addCircular(short23);
    few.GroupWidth = 30;
    EXPECT_EQ(stats(few)->GetChiSquare(), -999);
    EXPECT_EQ(stats(few)->GetChiSquareP(), -999);

    TZavCircular &even = addCircular(angles);
    even.GroupWidth = 30;
    EXPECT_EQ(stats(even)->GetChiSquare(), 0);
    EXPECT_EQ(stats(even)->GetChiSquareP(), 1);

    // chisq.test(c(4,2,2,2,2,2,2,2,2,2,1,1)): X-squared 3, p 0.990725886365735.
    angles[21] = 15; // one case of each of the last two classes moves to the first
    angles[23] = 15;
    TZavCircular &uneven = addCircular(angles);
    uneven.GroupWidth = 30;
    const auto u = stats(uneven);
    EXPECT_NEAR(u->GetChiSquare(), 3, 1e-12);
    EXPECT_NEAR(u->GetChiSquareP(), 0.990725886365735, 1e-12);
    ASSERT_EQ(u->FreqTable.size(), 1u);
    EXPECT_EQ(u->FreqTable[0][0], 4);

    // Not grouped: no chi-squared.
    EXPECT_EQ(stats(addCircular(angles))->GetChiSquare(), -999);
}

TEST_F(BasicStatsTest, AxialChiSquaredOnlyWhereTheClassesTileHalfACircle)
{
    // 40 angles k * width: reduced to half a circle, width 30 gives the
    // six classes 7, 7, 7, 7, 6, 6 against 40/6 expected, so chi-squared
    // is (4 (1/3)^2 + 2 (2/3)^2) / (20/3) = 0.2 by hand. Widths 24 and 120
    // leave a class of half width that no equal expectation fits.
    const struct {
        double width;
        double chi;
    } cases[] = {{30, 0.2}, {24, -999}, {120, -999}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        std::vector<double> angles;
        for (int k = 0; k < 40; ++k)
            angles.push_back(std::fmod(k * c.width, 360.0));
        TZavCircular &axial = addCircular(angles, vtAxial);
        axial.GroupWidth = c.width;
        std::unique_ptr<TZavBasicStats> s;
        ASSERT_NO_THROW(s = stats(axial));
        EXPECT_NEAR(s->GetChiSquare(), c.chi, 1e-12);
    }
}

TEST_F(BasicStatsTest, SmallSamplesForTheSpacingAndWatsonTests)
{
    const auto three = stats(addCircular({10, 20, 200}));
    EXPECT_EQ(three->GetRaoU(), -999);
    EXPECT_EQ(three->GetRaoPText(), "*****");
    EXPECT_NE(three->GetKuiperV(), -999); // Kuiper has no minimum

    std::vector<double> nine{5, 40, 80, 95, 130, 180, 220, 300, 350};
    const auto s9 = stats(addCircular(nine));
    EXPECT_EQ(s9->GetWatsonU2(), -999);
    EXPECT_EQ(s9->GetWatsonPText(), "*****");
    nine.push_back(355);
    const auto s10 = stats(addCircular(nine));
    EXPECT_NE(s10->GetWatsonU2(), -999);
    EXPECT_NE(s10->GetWatsonPText(), "*****");
}

TEST_F(BasicStatsTest, TestsRunOnlyWhenAskedFor)
{
    const TZavCircular &angles = addCircular(references()[0].angles);
    const TZavBasicStats bare(angles, nullptr, "", 0, tdUniform, nullptr, false);
    EXPECT_NE(bare.GetMeanAngle(), -999);
    EXPECT_EQ(bare.GetMedian(), -999);
    EXPECT_EQ(bare.GetRayleighP(), -999);
    EXPECT_EQ(bare.GetRaoPText(), "*****");
    EXPECT_EQ(bare.GetTestDistName(), "Uniform");

    TStatOptions medianOnly;
    medianOnly.MedianAng = true;
    const TZavBasicStats median(angles, nullptr, "", 0, tdVonMises, &medianOnly, false);
    EXPECT_NEAR(double(median.GetMedian()), 2, 1e-9);
    EXPECT_EQ(median.GetKuiperV(), -999);
    EXPECT_EQ(median.GetTestDistName(), "von Mises");
    EXPECT_NE(TZavBasicStats(angles, nullptr, "", 0, tdUniform, nullptr, true).GetMedian(), -999);
}

TEST_F(BasicStatsTest, AngleOutsideTheCircleIsRefused)
{
    TZavCircular &angles = addCircular({10, 20, 30});
    angles.Data.SetItem(2, 400); // bypasses the variable's own check
    try {
        stats(angles);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_STREQ(e.what(), "Invalid angle encountered (400)");
    }
}

TEST_F(BasicStatsTest, UserAbortEndsTheLongCalculations)
{
    zavtest::AbortConfirmingStatusBar bar;
    StatusCtrls = std::make_unique<TStatusCtrls>(bar);
    StatusCtrls->AbortRequested = true;
    const TZavCircular &angles = addCircular({10, 20, 30});
    EXPECT_THROW(TZavBasicStats(angles, nullptr, "", 0, tdUniform, nullptr, true), EAbort);
    EXPECT_GE(bar.pumps, 1);
    // The von Mises distribution function is long work too.
    StatusCtrls->AbortRequested = true;
    TStatOptions watson;
    watson.WatsonsU2 = true;
    const TZavCircular &twelve = addCircular({10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120});
    EXPECT_THROW(TZavBasicStats(twelve, nullptr, "", 0, tdVonMises, &watson, false), EAbort);
    // Without either nothing waits for the user.
    StatusCtrls->AbortRequested = true;
    EXPECT_NO_THROW(TZavBasicStats(twelve, nullptr, "", 0, tdUniform, &watson, false));
    StatusCtrls.reset();
}

TEST_F(BasicStatsTest, StatsListOwnsItsSamples)
{
    const TZavCircular &plain = addCircular({10, 20});
    const TZavCircular &axial = addCircular({10, 20}, vtAxial);
    TStatsList list;
    EXPECT_TRUE(list.AllAxial());
    list.Add(stats(axial));
    EXPECT_TRUE(list.AllAxial());
    list.Add(stats(plain));
    EXPECT_FALSE(list.AllAxial());
    EXPECT_EQ(list.Count(), 2);
    EXPECT_FALSE(list.Get(2)->IsAxial());
    EXPECT_THROW(list.Get(3), ERangeError);
    list.Delete(5);
    EXPECT_EQ(list.Count(), 2);
    list.Delete(2);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_TRUE(list.AllAxial());
}
