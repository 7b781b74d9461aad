/*
 * Supplies the sample game's wording for war, treaties, trade and peace as one fixed table of key
 * and text pairs. The function builds the table anew at each call and hands it to the caller by
 * value; it reads no file and keeps no state. Most rows are printf-style formats to be filled in
 * by whoever looks the key up, and the rest are plain words or fragments that get joined into a
 * longer sentence. The contract of each row is therefore its key together with the number, order
 * and kind of its placeholders.
 */
#include "DiplomacyTexts.h"

namespace sample {

// The placeholders are positional, so a text can be reworded but its arguments can't change
// places: in DECLWAROTHER the third "%s" is the country attacked, whatever stands around it.
// Dropping one shifts no argument but loses the last, while adding one would make a printf-style
// formatter read an argument nobody passed. EE_SET_DOMESTIC is the one row with a "%d", and its
// number has to come after the name.
std::vector<std::pair<std::string, std::string>> DiplomacyTexts() {
  // Spaces at the ends of fragments are part of the text, since the pieces carry their own
  // separators. NEG_ONE, RESOURCE_OIL, NEG_FOR and RESOURCE_METAL put end to end read "A trade:
  // oil for metal"; without the blanks around "for" the words would run together. In the same way
  // the access, puppet and disarm peace terms end in a blank, so that another term can follow.
  return {
      // a declaration of war, as the defender's player hears it
      {"MESS_BADWORDS1", "Treachery!"},
      {"MESS_BADWORDS2", "An outrage!"},
      {"MESS_BADWORDS3", "A day of infamy!"},
      {"MESS_BADWORDS4", "To arms!"},
      {"PEACEPROV", "%s"},
      // offer texts
      {"NEG_TA", "A trade agreement: "},
      {"NEG_ONE", "A trade: "},
      {"NEG_FOR", " for "},
      {"NEG_NOTHING", "nothing"},
      {"RESOURCE_SUPPLY", "supplies"},
      {"RESOURCE_OIL", "oil"},
      {"RESOURCE_METAL", "metal"},
      {"RESOURCE_RARE_MATERIALS", "rare materials"},
      {"RESOURCE_ENERGY", "energy"},
      {"RESOURCE_MONEY", "money"},
      // wars
      {"DECLWAR", "%s %s has declared war on us!"},
      {"DECLWAROTHER", "%s (%s) declared war on %s."},
      {"JOINWAROTHER", "%s has joined the war. %s: on the side of %s against %s."},
      // cancelled treaties
      {"TCPTUS", "%s%s has cancelled our peace treaty."},
      {"TCTAUS", "%s%s has cancelled our trade agreement (%s)"},
      {"TCNAUS", "%s%s has cancelled our non-aggression pact."},
      // territorial demands
      {"WEADT", "%s%s has accepted our demand for %s."},
      {"THEYADT", "%s%s has accepted the demand of %s for %s."},
      {"ADTUS", "%sWe have given %s what it demanded: %s."},
      {"WEDDT", "%s%s has refused our demand for territory."},
      {"THEYDDT", "%s%s has refused the territorial demand of %s."},
      {"DDTUS", "%sWe have refused the territorial demand of %s."},
      // military control
      {"WAMC", "%s%s has placed its forces under our command."},
      {"TAMC", "%s%s has placed its forces under the command of %s."},
      {"TAMCU", "%sOur forces are now under the command of %s."},
      {"WDMC", "%s%s has refused to place its forces under our command."},
      {"TDMC", "%s%s has refused to place its forces under the command of %s."},
      {"TDMCU", "%sWe have refused the command of %s."},
      {"WCMC", "%sThe command over %s has ended."},
      {"TCMC", "%s%s no longer commands the forces of %s."},
      {"TCMCU", "%s%s no longer commands our forces."},
      // trades
      {"WADD", "%s has accepted the deal. %s sends the goods."},
      {"TADD", "%s%s and %s have made a deal."},
      {"TADDU", "%s has accepted our deal. %s sends the goods."},
      {"WDDD", "%sWe have refused the deal of %s."},
      {"TDDD", "%s%s has refused the deal of %s."},
      {"TDDDU", "%s%s has refused our deal."},
      // non-aggression pacts
      {"WANAP", "%s%s has accepted our non-aggression pact."},
      {"TANAP", "%s%s and %s have signed a non-aggression pact."},
      {"TANAPU", "%sWe have signed a non-aggression pact with %s."},
      {"WDNAP", "%sWe have refused the non-aggression pact of %s."},
      {"TDNAP", "%s%s has refused a non-aggression pact with %s."},
      {"TDNAPU", "%s%s has refused our non-aggression pact."},
      // guarantees and military access
      {"GUARATOUS", "%s guarantees our independence. %s stands by us."},
      {"WEGUARA", "We guarantee the independence of %s. %s may count on us."},
      {"ACCMILUS", "%s grants us military access. Our forces may enter %s."},
      {"DECMILUS", "%s refuses us military access. Our forces may not enter %s."},
      {"ACCMILOTHER", "%s grants %s military access to %s."},
      {"CANCMILUS", "%s gives up its military access. It leaves %s."},
      {"CANMILOTHE", "%s gives up military access: %s leaves %s."},
      {"REVMILUS", "%sWe have revoked the military access of %s."},
      {"REVMILOTHER", "%sThe military access of %s to %s is revoked."},
      // peace terms: the giving party and the taking one (a province and its new owner)
      {"PEACETERM_ANNEX", "%s is annexed by %s."},
      {"PEACETERM_QUO", "Status quo ante bellum."},
      {"PEACETERM_PROV", "%s to %s"},
      {"PEACETERM_ACCESS", "%s grants %s military access. "},
      {"PEACETERM_PUPPET", "%s becomes a puppet of %s. "},
      {"PEACETERM_DISARM", "%s disarms before %s. "},
      // how well an influence went, and the policy slider it moved (its name and new value)
      {"SUCC_HARDLY", "hardly"},
      {"SUCC_BARELY", "barely"},
      {"SUCC_OK", "with some success"},
      {"SUCC_GOOD", "well"},
      {"SUCC_VGOOD", "very well"},
      {"SUCC_EXTREMELY", "extremely well"},
      {"EE_SET_DOMESTIC", "%s moves to %d."},
  };
}

}  // namespace sample
