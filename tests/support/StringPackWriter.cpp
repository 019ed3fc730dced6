/*
 * Writes the sample string packs, one binary file for each of ten languages, and supplies their
 * texts. writeStringPackSamples goes through the languages, sampleStringTables asks sampleString
 * for every slot of the fifteen tables, and writeStringPack lays the result out as bytes. Language
 * 0 carries the labels and languages 1 to 9 the texts, and a string has the same table and index
 * in all of them. sampleString looks in the hand-written rows first, then uses the patterns for
 * trophies and tracks, and finally makes up a text from the slot's numbers, so no slot is left
 * empty.
 */
#include "StringPackWriter.h"

#include <cstdint>

#include "TempDataFolder.h"

namespace kestrtest {

// The position in this list is the table number used everywhere below: the first column of kNamed,
// the place in kSampleStringCounts and the order of the tables in a pack. A pack has no field for
// these names; sampleString uses them to build labels such as MENU_TEXTS_17 for slots that have no
// row.
const char* const kSampleStringTables[15] = {
    "TROPHY_EVENTS", "VexnetLoginMenu", "MENU_TEXTS", "CUP_NAME",   "Multiplayer",
    "TrackSelectionMenu", "General",    "Credits",    "PauseMenu",  "UNLOCKABLE",
    "UPGRADES",      "Tutorials",       "Car_Models", "GAMEPLAY_EVENTS", "VexnetTrophy"};
// Entry t is the number of strings in table t, so this array and the names above must keep the
// same order. sampleStringTables stops at this count: a row of kNamed with an index at or past it
// doesn't reach the sample packs. Table 6, for instance, has 379 strings, so its last usable index
// is 378. The fifteen counts add up to 1127 strings per language.
const int kSampleStringCounts[15] = {60, 11, 88, 11, 118, 48, 379, 119, 12, 11, 78, 94, 42, 28, 28};
// Indexed by language number. Entry 0 is the pack of labels, and entries 1 to 9 follow the order
// of the texts in a Named row, so the Japanese text, text[5], goes to entry 6, JP.bar. Reordering
// one without the other would put texts under the wrong file name.
const char* const kSamplePackFiles[10] = {"ID.bar", "UK.bar", "FR.bar", "DE.bar", "SP.bar",
                                          "IT.bar", "JP.bar", "BR.bar", "SC.bar", "KR.bar"};

namespace {

// Appends the low 16 bits of v, low byte first, whatever the byte order of the machine. Each cast
// keeps one byte, so 0x1234 becomes 34 12 and anything above bit 15 is dropped without notice; a
// value that matters in full has to be 65535 or less.
void u16(std::vector<unsigned char>& out, uint32_t v) {
  out.push_back(static_cast<unsigned char>(v));
  out.push_back(static_cast<unsigned char>(v >> 8));
}

// Built on u16 with the low half first, which keeps the whole value little-endian: 0x00012345 goes
// out as 45 23 01 00.
void u32(std::vector<unsigned char>& out, uint32_t v) {
  u16(out, v & 0xFFFF);
  u16(out, v >> 16);
}

// A string of the sample with its texts in languages 1 to 9 (null: the English text).
// The table below is the sample's whole vocabulary: a movie that asks getString for a
// new "TABLE:LABEL", or game code that asks a new string id, gets its row here, at the
// table and index it asks, with at least its English text ({"Lap"}); the other
// languages then show the English until they are given their own.
struct Named {
  // The slot of the string. Together the two form the id that game code asks for, the table in the
  // upper 16 bits and the index in the lower: the row {6, 4} is 0x60004. No two rows may share a
  // slot, since findNamed returns the first one it meets and the later row would have no effect.
  int table, index;
  // The text of this slot in language 0. It needs to be distinct only within its table: TITLE
  // stands in tables 4, 7 and 9.
  const char* label;
  // Entry n holds the text of language n + 1. A row that lists fewer than nine leaves the rest
  // null, because aggregate initialisation zeroes what isn't given; for {"Back"} entries 1 to 8
  // are null. Entry 0 must be set, as sampleString falls back on it and a std::string can't be
  // made from a null pointer.
  const char* text[9];
};

// English, French, German, Spanish, Italian, Japanese, Brazilian, Chinese, Korean.
const Named kNamed[] = {
    // The menu movies' labels.
    {2, 0, "PRESS_START", {"Touch to start", "Touchez pour commencer", "Zum Starten berühren", "Toca para empezar",
                           "Tocca per iniziare", "タッチしてスタート", "Toque para começar", "触摸开始", "터치하여 시작"}},
    {2, 1, "CAREER", {"Career", "Carrière", "Karriere", "Carrera", "Carriera", "キャリア", "Carreira", "生涯模式", "커리어"}},
    {2, 2, "QUICK_RACE", {"Quick race", "Course rapide", "Schnelles Rennen", "Carrera rápida", "Gara veloce",
                          "クイックレース", "Corrida rápida", "快速比赛", "빠른 레이스"}},
    {2, 3, "GARAGE", {"Garage", "Garage", "Garage", "Garaje", "Garage", "ガレージ", "Garagem", "车库", "차고"}},
    {2, 4, "MULTIPLAYER", {"Multiplayer", "Multijoueur", "Mehrspieler", "Multijugador", "Multigiocatore",
                           "マルチプレイ", "Multijogador", "多人游戏", "멀티플레이"}},
    {2, 5, "OPTIONS", {"Options", "Options", "Optionen", "Opciones", "Opzioni", "オプション", "Opções", "选项", "옵션"}},
    {2, 6, "MORE_GAMES", {"More games", "Plus de jeux", "Mehr Spiele", "Más juegos", "Altri giochi", "その他のゲーム",
                          "Mais jogos", "更多游戏", "더 많은 게임"}},
    {2, 7, "NORMAL_RACE", {"Normal race", "Course normale", "Normales Rennen", "Carrera normal", "Gara normale",
                           "ノーマルレース", "Corrida normal", "普通比赛", "일반 레이스"}},
    {2, 8, "TIME_ATTACK", {"Time attack", "Contre-la-montre", "Zeitrennen", "Contrarreloj", "Cronometro",
                           "タイムアタック", "Contra o relógio", "计时赛", "타임 어택"}},
    {2, 9, "RACE", {"Race", "Course", "Rennen", "Carrera", "Gara", "レース", "Corrida", "比赛", "레이스"}},
    {2, 10, "SELECT_CAR", {"Select your car", "Choisissez votre voiture", "Wähle dein Auto", "Elige tu coche",
                           "Scegli la tua auto", "車を選択", "Escolha seu carro", "选择你的车", "차량 선택"}},
    // The front end's button labels (English; the other languages show it too).
    {2, 11, "BACK", {"Back"}},
    {2, 12, "START_RACE", {"Start race"}},
    {2, 13, "EXIT", {"Exit"}},
    {2, 14, "INFO", {"Info"}},
    {2, 15, "ONLINE", {"Online"}},
    {2, 16, "FREE_VIEW", {"Free view"}},
    {2, 18, "BUY", {"Buy"}},
    {2, 19, "NEXT", {"Next"}},
    {2, 20, "PREV", {"Prev"}},
    {2, 21, "WALK", {"Walk"}},
    {2, 22, "STOP", {"Stop"}},
    {2, 23, "CONTROLS", {"Controls", "Commandes", "Steuerung", "Controles", "Comandi", "操作", "Controles", "控制", "조작"}},
    {2, 24, "MASTER_VOLUME", {"Master volume", "Volume général", "Gesamtlautstärke", "Volumen general",
                              "Volume generale", "全体の音量", "Volume geral", "总音量", "전체 음량"}},
    {2, 25, "MUSIC_VOLUME", {"Music volume", "Volume de la musique", "Musiklautstärke", "Volumen de la música",
                             "Volume musica", "音楽の音量", "Volume da música", "音乐音量", "음악 음량"}},
    {2, 26, "HELP", {"Help"}},
    {2, 27, "ABOUT", {"About"}},
    {2, 28, "RESET", {"Reset"}},
    {2, 29, "FOLLOW", {"Follow us"}},
    {2, 30, "YES", {"Yes"}},
    {2, 31, "ENGLISH", {"English"}},
    {2, 32, "FRENCH", {"Français"}},
    {2, 33, "GERMAN", {"Deutsch"}},
    {2, 34, "SPANISH", {"Español"}},
    {2, 35, "ITALIAN", {"Italiano"}},
    {2, 36, "JAPANESE", {"日本語"}},
    {2, 37, "BRAZILIAN", {"Português"}},
    {2, 38, "CHINESE", {"中文"}},
    {2, 39, "KOREAN", {"한국어"}},
    {2, 40, "NO", {"No"}},
    {3, 0, "CUP_TITLE", {"Cups", "Coupes", "Pokale", "Copas", "Coppe", "カップ", "Copas", "杯赛", "컵"}},
    {3, 1, "CUP_ROOKIE", {"Rookie Cup", "Coupe des débutants", "Anfängerpokal", "Copa novato", "Coppa esordienti",
                          "ルーキーカップ", "Copa novato", "新手杯", "루키 컵"}},
    {3, 2, "CUP_PRO", {"Pro Cup", "Coupe pro", "Profipokal", "Copa pro", "Coppa pro", "プロカップ", "Copa pro",
                       "职业杯", "프로 컵"}},
    {4, 0, "TITLE", {"Multiplayer", "Multijoueur", "Mehrspieler", "Multijugador", "Multigiocatore", "マルチプレイ",
                     "Multijogador", "多人游戏", "멀티플레이"}},
    {4, 1, "ONLINE", {"Online"}},
    {4, 2, "LOCAL", {"Local"}},
    {4, 3, "WIFI", {"Wi-Fi"}},
    {4, 4, "BLUETOOTH", {"Bluetooth"}},
    {4, 5, "HOST_GAME", {"Host game"}},
    {4, 6, "JOIN_GAME", {"Join game"}},
    {4, 7, "PLAY_NOW", {"Play now"}},
    {4, 8, "FIND_FRIEND", {"Find friend"}},
    {4, 9, "LEADERBOARD", {"Leaderboard"}},
    {4, 10, "ACADEMY_RANKING", {"Academy ranking"}},
    {4, 11, "NEXT", {"Next"}},
    {4, 12, "SELECT_CAR", {"Select car"}},
    {4, 13, "READY", {"Ready"}},
    {4, 14, "KICK", {"Kick"}},
    {4, 15, "LOG_IN", {"Log in"}},
    {4, 16, "CREATE_ACCOUNT", {"Create account"}},
    {4, 17, "FORGOT_PASSWORD", {"Forgot password"}},
    {4, 18, "JOIN_ROOM", {"Join room"}},
    {4, 19, "CREATE_ROOM", {"Create room"}},
    {4, 20, "START", {"Start"}},
    {4, 21, "INVITE", {"Invite"}},
    {4, 22, "TEST_PLAYER", {"Test player"}},
    {4, 41, "ALERT_TITLE", {"Connection", "Connexion", "Verbindung", "Conexión", "Connessione", "接続", "Conexão",
                            "连接", "연결"}},
    {4, 82, "ALERT_NO_NETWORK", {"No network available", "Aucun réseau disponible", "Kein Netzwerk verfügbar",
                                 "No hay red disponible", "Nessuna rete disponibile", "ネットワークがありません",
                                 "Nenhuma rede disponível", "没有可用的网络", "네트워크 없음"}},
    // Race types (0x60004 + type), camera names, ranks.
    {6, 4, "RACE_TYPE_0", {"Normal race", "Course normale", "Normales Rennen", "Carrera normal", "Gara normale",
                           "ノーマルレース", "Corrida normal", "普通比赛", "일반 레이스"}},
    {6, 5, "RACE_TYPE_1", {"Last man standing", "Dernier survivant", "Der Letzte gewinnt", "Último en pie",
                           "Ultimo superstite", "サバイバル", "Último sobrevivente", "最后生还", "최후의 생존자"}},
    {6, 6, "RACE_TYPE_2", {"Time attack", "Contre-la-montre", "Zeitrennen", "Contrarreloj", "Cronometro",
                           "タイムアタック", "Contra o relógio", "计时赛", "타임 어택"}},
    {6, 7, "RACE_TYPE_3", {"Duel", "Duel", "Duell", "Duelo", "Duello", "デュエル", "Duelo", "决斗", "결투"}},
    {6, 8, "RACE_TYPE_4", {"Under pressure", "Sous pression", "Unter Druck", "Bajo presión", "Sotto pressione",
                           "プレッシャー", "Sob pressão", "压力赛", "압박"}},
    {6, 9, "RACE_TYPE_5", {"Beat 'em all", "Tous les battre", "Alle schlagen", "Vencerlos a todos", "Battili tutti",
                           "全員撃破", "Vença todos", "全部击败", "모두 이겨라"}},
    {6, 12, "RACE_TYPE_8", {"Collector", "Collectionneur", "Sammler", "Coleccionista", "Collezionista", "コレクター",
                            "Colecionador", "收集者", "수집가"}},
    {6, 13, "RACE_TYPE_9", {"Drift challenge", "Défi de drift", "Drift-Herausforderung", "Desafío de derrape",
                            "Sfida di drift", "ドリフトチャレンジ", "Desafio de drift", "漂移挑战", "드리프트 챌린지"}},
    {6, 35, "RANK_1", {"1st", "1er", "1.", "1.º", "1°", "1位", "1º", "第1名", "1위"}},
    {6, 36, "RANK_2", {"2nd", "2e", "2.", "2.º", "2°", "2位", "2º", "第2名", "2위"}},
    {6, 37, "RANK_3", {"3rd", "3e", "3.", "3.º", "3°", "3位", "3º", "第3名", "3위"}},
    {6, 38, "RANK_4", {"4th", "4e", "4.", "4.º", "4°", "4位", "4º", "第4名", "4위"}},
    {6, 39, "RANK_5", {"5th", "5e", "5.", "5.º", "5°", "5位", "5º", "第5名", "5위"}},
    {6, 40, "RANK_6", {"6th", "6e", "6.", "6.º", "6°", "6位", "6º", "第6名", "6위"}},
    // Loading tips (6, 70 to 77).
    {6, 70, "TIP_RACE", {"Tip: boost out of corners, not into them.", "Astuce : accélérez en sortie de virage.",
                         "Tipp: Boost am Kurvenausgang zünden.", "Consejo: usa el turbo al salir de las curvas.",
                         "Consiglio: usa il turbo in uscita di curva.", "ヒント：コーナーの出口でブースト！",
                         "Dica: use o turbo na saída das curvas.", "提示：出弯时使用加速。", "팁: 코너 탈출 시 부스트!"}},
    {6, 71, "TIP_ELIMINATION", {"Tip: the last car each lap is out.", "Astuce : le dernier à chaque tour est éliminé.",
                                "Tipp: Der Letzte jeder Runde scheidet aus.", "Consejo: el último de cada vuelta queda fuera.",
                                "Consiglio: l'ultimo a ogni giro è eliminato.", "ヒント：毎周最下位は脱落します。",
                                "Dica: o último de cada volta é eliminado.", "提示：每圈最后一名被淘汰。",
                                "팁: 매 랩 꼴찌는 탈락합니다."}},
    {6, 72, "TIP_TIME", {"Tip: every checkpoint adds time.", "Astuce : chaque point de contrôle ajoute du temps.",
                         "Tipp: Jeder Kontrollpunkt bringt Zeit.", "Consejo: cada control suma tiempo.",
                         "Consiglio: ogni checkpoint aggiunge tempo.", "ヒント：チェックポイントで時間が増えます。",
                         "Dica: cada checkpoint soma tempo.", "提示：每个检查点都会加时。", "팁: 체크포인트마다 시간 추가."}},
    {6, 73, "TIP_DUEL", {"Tip: stay in front of your rival.", "Astuce : restez devant votre rival.",
                         "Tipp: Bleib vor deinem Rivalen.", "Consejo: mantente delante de tu rival.",
                         "Consiglio: resta davanti al rivale.", "ヒント：ライバルの前をキープ！", "Dica: fique à frente do rival.",
                         "提示：保持在对手前面。", "팁: 라이벌 앞을 유지하세요."}},
    {6, 74, "TIP_PRESSURE", {"Tip: keep your speed up or lose life.", "Astuce : gardez de la vitesse ou perdez de la vie.",
                             "Tipp: Halte das Tempo oder verliere Leben.", "Consejo: mantén la velocidad o pierdes vida.",
                             "Consiglio: mantieni la velocità o perdi vita.", "ヒント：速度が落ちるとライフが減ります。",
                             "Dica: mantenha a velocidade ou perca vida.", "提示：保持速度，否则会掉血。",
                             "팁: 속도를 유지하지 않으면 생명이 줄어요."}},
    {6, 75, "TIP_TAKEDOWN", {"Tip: ram rivals into the walls.", "Astuce : poussez vos rivaux contre les murs.",
                             "Tipp: Dränge Rivalen gegen die Wand.", "Consejo: empuja a tus rivales contra los muros.",
                             "Consiglio: spingi i rivali contro i muri.", "ヒント：ライバルを壁にぶつけよう。",
                             "Dica: jogue os rivais contra o muro.", "提示：把对手撞向墙壁。", "팁: 라이벌을 벽으로 밀어내세요."}},
    {6, 76, "TIP_COLLECT", {"Tip: grab every token on the road.", "Astuce : ramassez tous les jetons.",
                            "Tipp: Sammle jede Marke ein.", "Consejo: recoge todas las fichas.",
                            "Consiglio: raccogli tutti i gettoni.", "ヒント：道のトークンを全部集めよう。",
                            "Dica: pegue todas as fichas.", "提示：收集路上的每个代币。", "팁: 길 위의 토큰을 모두 모으세요."}},
    {6, 77, "TIP_DRIFT", {"Tip: long drifts score the most.", "Astuce : les longs drifts rapportent le plus.",
                          "Tipp: Lange Drifts bringen am meisten.", "Consejo: los derrapes largos puntúan más.",
                          "Consiglio: i drift lunghi valgono di più.", "ヒント：長いドリフトほど高得点。",
                          "Dica: drifts longos valem mais.", "提示：漂移越长得分越高。", "팁: 긴 드리프트가 고득점!"}},
    // Units and the currency.
    {6, 202, "UNIT_KMH", {"km/h", "km/h", "km/h", "km/h", "km/h", "km/h", "km/h", "公里/小时", "km/h"}},
    {6, 203, "UNIT_MPH", {"mph", "mph", "mph", "mph", "mph", "mph", "mph", "英里/小时", "mph"}},
    {6, 205, "UNIT_HP", {"hp", "ch", "PS", "CV", "CV", "馬力", "cv", "马力", "마력"}},
    {6, 214, "CURRENCY", {"$", "€", "€", "€", "€", "¥", "R$", "元", "₩"}},
    {6, 215, "UNIT_SECONDS", {"s", "s", "s", "s", "s", "秒", "s", "秒", "초"}},
    {6, 216, "UNIT_G", {"g", "g", "g", "g", "g", "G", "g", "G", "G"}},
    {6, 263, "PAUSED_MESSAGE", {"Game paused", "Jeu en pause", "Spiel pausiert", "Juego en pausa", "Gioco in pausa",
                                "一時停止中", "Jogo pausado", "游戏暂停", "일시 정지"}},
    // Bonus titles: the heading, kinds 0 to 3, the event bonus labels.
    {6, 343, "BONUS_HEADING", {"Bonus objectives", "Objectifs bonus", "Bonusziele", "Objetivos extra",
                               "Obiettivi bonus", "ボーナス目標", "Objetivos bônus", "奖励目标", "보너스 목표"}},
    {6, 344, "BONUS_TITLE_1", {"Takedowns", "Éliminations", "Takedowns", "Derribos", "Abbattimenti", "テイクダウン",
                               "Derrubadas", "撞毁", "테이크다운"}},
    {6, 345, "BONUS_TITLE_2", {"Drift", "Drift", "Drift", "Derrape", "Drift", "ドリフト", "Drift", "漂移", "드리프트"}},
    {6, 346, "BONUS_TITLE_3", {"Jump", "Saut", "Sprung", "Salto", "Salto", "ジャンプ", "Salto", "跳跃", "점프"}},
    {6, 347, "BONUS_TITLE_4", {"Clean race", "Course propre", "Sauberes Rennen", "Carrera limpia", "Gara pulita",
                               "クリーンレース", "Corrida limpa", "完美比赛", "클린 레이스"}},
    {6, 348, "BONUS_LABEL_0", {"Takedowns", "Éliminations", "Takedowns", "Derribos", "Abbattimenti", "テイクダウン",
                               "Derrubadas", "撞毁", "테이크다운"}},
    {6, 349, "BONUS_LABEL_1", {"Drift", "Drift", "Drift", "Derrape", "Drift", "ドリフト", "Drift", "漂移", "드리프트"}},
    {6, 350, "BONUS_LABEL_2", {"Jump", "Saut", "Sprung", "Salto", "Salto", "ジャンプ", "Salto", "跳跃", "점프"}},
    {6, 351, "BONUS_LABEL_3", {"Wrecks", "Épaves", "Wracks", "Choques", "Incidenti", "クラッシュ", "Batidas", "撞车",
                               "충돌"}},
    {7, 0, "TITLE", {"Credits", "Crédits", "Mitwirkende", "Créditos", "Riconoscimenti", "クレジット", "Créditos", "制作人员",
                     "크레딧"}},
    {8, 0, "PAUSED", {"Paused", "Pause", "Pause", "Pausa", "Pausa", "ポーズ", "Pausa", "暂停", "일시 정지"}},
    {9, 0, "TITLE", {"Unlocked!", "Débloqué !", "Freigeschaltet!", "¡Desbloqueado!", "Sbloccato!", "アンロック！",
                     "Desbloqueado!", "已解锁！", "잠금 해제!"}},
    {10, 0, "PAINT", {"Paint", "Peinture", "Lackierung", "Pintura", "Vernice", "塗装", "Pintura", "喷漆", "도색"}},
    {10, 54, "TUNING", {"Tuning", "Préparation", "Tuning", "Tuning", "Elaborazione", "チューニング", "Tuning", "改装",
                        "튜닝"}},
    // The front end's own strings.
    // The purchase question with the car's price, and the button that opens it.
    {2, 47, "BUY_QUESTION", {"Buy this car for %s?"}},
    {2, 48, "BUY_CAR", {"Buy car"}},
    // The information pages: the profile reset's question, the credits' lines after their
    // title (the first names the version), the music player's page.
    {2, 41, "RESET_QUESTION", {"Reset the career?"}},
    {7, 1, "VERSION", {"Version %v"}},
    {7, 2, "PROGRAMMING", {"Programming"}},
    {7, 3, "ARTWORK", {"Artwork"}},
    {7, 4, "SOUND", {"Sound and music"}},
    {2, 42, "MUSIC", {"Music"}},
    {2, 43, "SONGS", {"Songs"}},
    {2, 44, "ARTISTS", {"Artists"}},
    {2, 45, "PLAYLISTS", {"Playlists"}},
    {2, 46, "PLAY_PAUSE", {"Play"}},
    {2, 49, "PLAYING", {"Playing"}},
    {2, 50, "PAUSED", {"Paused"}},
    // The academy page's buttons.
    {2, 51, "ACADEMY_RANKING", {"Ranking"}},
    {2, 52, "PREVIOUS_WEEK", {"Previous week"}},
    {2, 53, "NEXT_WEEK", {"Next week"}},
    {2, 54, "ACADEMY_RACE", {"Race the week"}},
    // The words beside the figures the pages show.
    {2, 55, "PRICE", {"Price", "Prix", "Preis", "Precio", "Prezzo", "価格", "Preço", "价格", "가격"}},
    {2, 56, "CASH", {"Cash", "Argent", "Geld", "Dinero", "Denaro", "所持金", "Dinheiro", "现金", "현금"}},
    {2, 57, "LOCKED", {"Locked", "Verrouillé", "Gesperrt", "Bloqueado", "Bloccato", "ロック中", "Bloqueado", "已锁定", "잠김"}},
    {2, 58, "NEW", {"New", "Nouveau", "Neu", "Nuevo", "Nuovo", "新着", "Novo", "新", "새로운"}},
    {2, 59, "STARS", {"Stars", "Étoiles", "Sterne", "Estrellas", "Stelle", "スター", "Estrelas", "星", "별"}},
    {6, 288, "CUP_NAME_ROOKIE", {"Rookie Cup"}},
    {6, 289, "CUP_NAME_PRO", {"Pro Cup"}},
    {6, 298, "NEXT_EVENT", {"Next event"}},
    {6, 367, "CAREER_COMPLETION", {"Career completed: %s"}},
    // The tuning shop's upgrades (0xA0026 + kit).
    {10, 38, "UPGRADE_ENGINE", {"Engine"}},
    {10, 39, "UPGRADE_GEARBOX", {"Gearbox"}},
    {10, 40, "UPGRADE_NITRO", {"Nitro"}},
    {10, 41, "UPGRADE_TYRES", {"Tyres"}},
    {10, 42, "UPGRADE_SUSPENSION", {"Suspension"}},
    {10, 43, "UPGRADE_BRAKES", {"Brakes"}},
    {10, 44, "UPGRADE_ARMOUR", {"Armour"}},
    {10, 45, "UPGRADE_STEERING", {"Steering"}},
    {10, 46, "UPGRADE_TURBO", {"Turbo"}},
    {10, 47, "UPGRADE_NITRO_TANK", {"Nitro tank"}},
    // The paint page's preset colours.
    {10, 48, "PRESET_1", {"Colour 1"}},
    {10, 49, "PRESET_2", {"Colour 2"}},
    {10, 50, "PRESET_3", {"Colour 3"}},
    {10, 51, "PRESET_4", {"Colour 4"}},
    {10, 52, "PRESET_5", {"Colour 5"}},
    {10, 53, "PRESET_6", {"Colour 6"}},
    // The seven sponsors (n = 0 to 6): company 0xA0001 + n, slogan 0xA0008 + n, brand
    // 0xA000F + n, description lines 0xA0017 + 2n and 0xA0018 + 2n; each says what the
    // sponsor's bonuses do for the player.
    {10, 1, "SPONSOR_1", {"Vireo Motors"}},
    {10, 2, "SPONSOR_2", {"Basalt Works"}},
    {10, 3, "SPONSOR_3", {"Kessel Fuels"}},
    {10, 4, "SPONSOR_4", {"Aerion Labs"}},
    {10, 5, "SPONSOR_5", {"Novaflux"}},
    {10, 6, "SPONSOR_6", {"Goldline Bank"}},
    {10, 7, "SPONSOR_7", {"Orbis Group"}},
    {10, 8, "SPONSOR_SLOGAN_1", {"Hold every line"}},
    {10, 9, "SPONSOR_SLOGAN_2", {"Built to take hits"}},
    {10, 10, "SPONSOR_SLOGAN_3", {"Pull from the start"}},
    {10, 11, "SPONSOR_SLOGAN_4", {"Faster than the wind"}},
    {10, 12, "SPONSOR_SLOGAN_5", {"Boost without end"}},
    {10, 13, "SPONSOR_SLOGAN_6", {"Every race pays more"}},
    {10, 14, "SPONSOR_SLOGAN_7", {"The all-round winner"}},
    {10, 15, "SPONSOR_BRAND_1", {"Vireo Grip"}},
    {10, 16, "SPONSOR_BRAND_2", {"Basalt Armour"}},
    {10, 17, "SPONSOR_BRAND_3", {"Kessel Torque"}},
    {10, 18, "SPONSOR_BRAND_4", {"Aerion Speed"}},
    {10, 19, "SPONSOR_BRAND_5", {"Flux Nitro"}},
    {10, 20, "SPONSOR_BRAND_6", {"Goldline Cash"}},
    {10, 21, "SPONSOR_BRAND_7", {"Orbis Racing"}},
    {10, 23, "SPONSOR_DESC_A_1", {"Steering 3% sharper"}},
    {10, 24, "SPONSOR_DESC_B_1", {"Engine torque 2% up"}},
    {10, 25, "SPONSOR_DESC_A_2", {"Body 5% tougher"}},
    {10, 26, "SPONSOR_DESC_B_2", {"against wall crashes"}},
    {10, 27, "SPONSOR_DESC_A_3", {"Engine torque 5% up"}},
    {10, 28, "SPONSOR_DESC_B_3", {"for quicker starts"}},
    {10, 29, "SPONSOR_DESC_A_4", {"Top speed 5% higher"}},
    {10, 30, "SPONSOR_DESC_B_4", {"on every track"}},
    {10, 31, "SPONSOR_DESC_A_5", {"Nitro speed 5% up"}},
    {10, 32, "SPONSOR_DESC_B_5", {"$200 per nitro pickup"}},
    {10, 33, "SPONSOR_DESC_A_6", {"10% more cash"}},
    {10, 34, "SPONSOR_DESC_B_6", {"from every reward"}},
    {10, 35, "SPONSOR_DESC_A_7", {"Steering and speed 5% up"}},
    {10, 36, "SPONSOR_DESC_B_7", {"and 5% more cash"}},
    // The sponsor page of the tuning shop.
    {10, 59, "SPONSORS", {"Sponsors"}},
    {10, 60, "CHOOSE", {"Choose"}},
    {10, 61, "CHOSEN", {"Your sponsor"}},
    {10, 62, "NO_SPONSOR", {"No sponsor yet"}},
    // The race: camera names, the HUD's counters and messages, the start tutorial.
    // The race cameras by type: 0 on the bumper (the car unseen), 1 close behind, 2 further back.
    {6, 18, "CAMERA_BUMPER", {"Bumper camera", "Caméra pare-chocs", "Stoßstangenkamera", "Cámara de parachoques",
                              "Telecamera paraurti", "バンパーカメラ", "Câmera do para-choque", "保险杠视角",
                              "범퍼 카메라"}},
    {6, 20, "CAMERA_NEAR", {"Near camera", "Caméra proche", "Nahe Kamera", "Cámara cercana", "Telecamera vicina",
                            "近距離カメラ", "Câmera próxima", "近景视角", "근접 카메라"}},
    {6, 22, "CAMERA_FAR", {"Far camera", "Caméra éloignée", "Ferne Kamera", "Cámara lejana", "Telecamera lontana",
                           "遠距離カメラ", "Câmera distante", "远景视角", "원거리 카메라"}},
    {6, 339, "ELIMINATED", {"is eliminated!"}},
    {6, 357, "HUD_POSITION", {"Position"}},
    {6, 358, "HUD_LAP", {"Lap"}},
    {6, 359, "HUD_ITEMS", {"Items"}},
    {6, 360, "HUD_TIME_LEFT", {"Time left"}},
    {6, 361, "HUD_TAKEDOWNS", {"Takedowns"}},
    {6, 362, "HUD_LIFE", {"Life"}},
    {6, 363, "HUD_CHECKPOINT", {"Checkpoint"}},
    {6, 364, "HUD_DRIFT", {"Drift"}},
    {6, 369, "RANK_STARS_1", {"Bronze"}},
    {6, 370, "RANK_STARS_2", {"Silver"}},
    {6, 371, "RANK_STARS_3", {"Gold"}},
    // The win page's end screen: the stars earned and the kind of game.
    {6, 330, "END_STARS", {"stars", "étoiles", "Sterne", "estrellas", "stelle", "スター", "estrelas", "星", "별"}},
    {6, 331, "END_STAR", {"star", "étoile", "Stern", "estrella", "stella", "スター", "estrela", "星", "별"}},
    {6, 332, "END_TOTAL_STARS", {"Total stars:", "Total des étoiles :", "Sterne gesamt:", "Estrellas totales:",
                                  "Stelle totali:", "スター合計:", "Total de estrelas:", "星星总数:", "별 합계:"}},
    {6, 333, "END_SINGLE_RACE", {"Single player race", "Course en solo", "Einzelspieler-Rennen", "Carrera individual",
                                  "Gara in singolo", "シングルプレイ", "Corrida individual", "单人比赛", "싱글 레이스"}},
    {6, 334, "END_NETWORK_RACE", {"Network race", "Course en réseau", "Netzwerkrennen", "Carrera en red",
                                   "Gara in rete", "ネットワークレース", "Corrida em rede", "网络比赛", "네트워크 레이스"}},
    // The race's own pages: the countdown's last step, the result table and its buttons.
    {6, 300, "COUNTDOWN_GO", {"GO"}},
    {6, 301, "RACE_RESULTS", {"Race results"}},
    {6, 376, "RESULT_WON_TAKEDOWNS", {"Won by takedowns:"}},
    {6, 377, "END_NO_STARS", {"No stars in a quick race"}},
    {6, 302, "RESULT_POSITION", {"Position"}},
    {6, 303, "RESULT_TRACK", {"Track"}},
    {6, 304, "RESULT_RACE", {"Race"}},
    {6, 305, "RESULT_PRIZE", {"Prize"}},
    {6, 306, "RESULT_TOTAL", {"Race total"}},
    {6, 307, "RESULT_CAREER_CASH", {"Career cash"}},
    {6, 308, "RESULT_NEXT", {"Next"}},
    {6, 309, "MAIN_MENU", {"Main menu"}},
    {6, 310, "RETRY", {"Retry"}},
    {6, 266, "PLAYER_LEFT", {"%s has left the race"}},
    {6, 272, "WAITING_PLAYERS", {"Waiting for the other players..."}},
    {6, 252, "SIGN_IN_FAILED", {"Sign-in failed"}},
    {6, 255, "ACCOUNT_UNKNOWN", {"Unknown user name or password"}},
    {6, 256, "SERVER_BUSY", {"The server is busy, try again later"}},
    {6, 268, "MAIL_SENT", {"Message sent"}},
    {6, 277, "UNLOCK_TOP_SPEED", {"Top speed"}},
    // The unlock page pairs string 278 with the car's top speed with nitro and 279 with
    // its grip, as the stats page's handling row shows it.
    {6, 278, "UNLOCK_NITRO_SPEED", {"Nitro top speed"}},
    {6, 279, "UNLOCK_HANDLING", {"Handling"}},
    {11, 34, "TUTO_TILT_TITLE", {"Tilt to steer"}},
    {11, 35, "TUTO_TILT_TEXT", {"Lean the device left or right to steer; the car accelerates by itself."}},
    {11, 36, "TUTO_TILT_BRAKE_TITLE", {"Brake and drift"}},
    {11, 37, "TUTO_TILT_BRAKE_TEXT", {"Touch the left of the screen to brake, the right to fire nitro."}},
    {11, 38, "TUTO_WHEEL_TITLE", {"Steering wheel"}},
    {11, 39, "TUTO_WHEEL_TEXT", {"Turn the wheel on the left of the screen to steer."}},
    {11, 40, "TUTO_WHEEL_PEDAL_TITLE", {"Pedals"}},
    {11, 41, "TUTO_WHEEL_PEDAL_TEXT", {"Hold the pedal on the right to accelerate."}},
    {11, 42, "TUTO_BUTTONS_TITLE", {"Arrow buttons"}},
    {11, 43, "TUTO_BUTTONS_TEXT", {"Touch the arrows at the bottom of the screen to steer."}},
    {11, 44, "TUTO_BUTTONS_GAS_TITLE", {"Gas and brake"}},
    {11, 45, "TUTO_BUTTONS_GAS_TEXT", {"Hold gas on the right, brake on the left."}},
    {11, 46, "TUTO_TOUCH_TITLE", {"Touch to steer"}},
    {11, 47, "TUTO_TOUCH_TEXT", {"Touch the left or right half of the screen to steer."}},
    {11, 48, "TUTO_TOUCH_GAS_TITLE", {"Automatic gas"}},
    {11, 49, "TUTO_TOUCH_GAS_TEXT", {"The car accelerates by itself; touch both sides to brake."}},
    {11, 52, "TUTO_RACE_TITLE", {"Race"}},
    {11, 53, "TUTO_RACE_TEXT", {"Finish in the top three to win the event."}},
    {11, 54, "TUTO_ELIMINATION_TITLE", {"Last man standing"}},
    {11, 55, "TUTO_ELIMINATION_TEXT", {"The last car of each lap is eliminated. Stay out of last place!"}},
    {11, 56, "TUTO_PRESSURE_TITLE", {"Under pressure"}},
    {11, 57, "TUTO_PRESSURE_TEXT", {"Keep your speed up: below the limit your life runs out."}},
    {11, 58, "TUTO_TAKEDOWN_TITLE", {"Beat 'em all"}},
    {11, 59, "TUTO_TAKEDOWN_TEXT", {"Ram your rivals into walls and traffic to take them down."}},
    {11, 60, "TUTO_DUEL_TITLE", {"Duel"}},
    {11, 61, "TUTO_DUEL_TEXT", {"Beat your rival to the line."}},
    {11, 62, "TUTO_DRIFT_TITLE", {"Drift challenge"}},
    {11, 63, "TUTO_DRIFT_TEXT", {"Slide through the corners to score drift points."}},
    {11, 64, "TUTO_COLLECT_TITLE", {"Collector"}},
    {11, 65, "TUTO_COLLECT_TEXT", {"Pick up the tokens on the road before time runs out."}},
    {11, 66, "TUTO_TIME_TITLE", {"Time attack"}},
    {11, 67, "TUTO_TIME_TEXT", {"Reach each checkpoint before the clock runs out."}},
    // What the player wins: unlockables, results.
    {9, 1, "EVENT_UNLOCKED", {"Event unlocked"}},
    {9, 2, "RESULT_WON", {"You win!"}},
    {9, 3, "RESULT_LOST", {"You lose"}},
    {9, 4, "NEW_DECAL", {"New decal"}},
    {9, 5, "NEW_TUNING_KIT", {"New tuning kit"}},
    {9, 6, "PRICE", {"Price"}},
    {9, 10, "UNLOCKED_TITLE", {"New item unlocked"}},
    // Network play.
    {4, 65, "ROOM_FULL", {"The room is full"}},
    {4, 67, "ROOM_LOST", {"The room is gone"}},
    {4, 75, "CONNECTION_LOST", {"Connection lost"}},
    {4, 78, "AI_NAME", {"Driver %d"}},
    {4, 79, "NOT_FINISHED", {"Not finished"}},
    {4, 80, "NO_TIME", {"--:--.---"}},
    {4, 108, "HOST_LEFT", {"The host has left the room"}},
    {4, 112, "PASSWORD_SENT", {"Your password has been sent"}},
    {4, 113, "PASSWORD_NOT_SENT", {"The password could not be sent"}},
    {4, 114, "NO_ROOM", {"No room found"}},
    // The scripted race events' messages, by event (table 13).
    {13, 0, "EVENT_TAKEDOWN", {"Takedown!"}},
    {13, 1, "EVENT_DOUBLE_TAKEDOWN", {"Double takedown!"}},
    {13, 2, "EVENT_RAM", {"Rammed!"}},
    {13, 3, "EVENT_WALL_TAKEDOWN", {"Wall takedown!"}},
    {13, 4, "EVENT_TRAFFIC_HIT", {"Traffic hit"}},
    {13, 5, "EVENT_FIRST", {"1st place"}},
    {13, 6, "EVENT_SECOND", {"2nd place"}},
    {13, 7, "EVENT_THIRD", {"3rd place"}},
    {13, 8, "EVENT_CLEAN_RACE", {"Clean race"}},
    {13, 9, "EVENT_FIRST_DRIFT", {"First drift!"}},
    {13, 10, "EVENT_DRIFT", {"Drift!"}},
    {13, 11, "EVENT_LONG_DRIFT", {"Long drift!"}},
    {13, 12, "EVENT_JUMP", {"Jump!"}},
    {13, 13, "EVENT_BIG_JUMP", {"What a jump!"}},
    {13, 14, "EVENT_CLOSE_CALL", {"Close call!"}},
    {13, 15, "EVENT_NEAR_MISS", {"Near miss!"}},
    {13, 16, "EVENT_BONUS", {"Bonus"}},
    {13, 17, "EVENT_DISTANCE", {"Distance bonus"}},
    {13, 18, "EVENT_SMASH", {"Smashed!"}},
    {13, 19, "EVENT_STYLE", {"Style bonus"}},
    {13, 20, "EVENT_SCRATCH", {"Scratch"}},
    {13, 21, "EVENT_WRECKED", {"Wrecked!"}},
    {13, 22, "EVENT_PERFECT_LAP", {"Perfect lap!"}},
    {13, 23, "EVENT_FASTEST_LAP", {"Fastest lap!"}},
    {13, 24, "EVENT_SHORTCUT", {"Shortcut!"}},
    {13, 25, "EVENT_TIME_BONUS", {"Time bonus"}},
    {13, 26, "EVENT_CASH", {"Cash!"}},
    // The HUD's skip hint.
    {6, 280, "TOUCH_TO_SKIP", {"Touch to skip"}},
    // The paint page's channels, after the sponsors' texts (0xA0001 to 0xA0024).
    {10, 55, "CUSTOM_COLOR", {"Custom"}},
    {10, 56, "PRIMARY", {"Primary"}},
    {10, 57, "SECONDARY", {"Secondary"}},
    {10, 58, "WINDOWS", {"Windows"}},
    // The options page's rows and the control types' names (0 to 3).
    {2, 80, "SOUND_VOLUME", {"Sound volume", "Volume des sons", "Soundlautstärke", "Volumen de sonido",
                             "Volume effetti", "効果音の音量", "Volume do som", "音效音量", "효과음 볼륨"}},
    {2, 81, "LANGUAGE", {"Language", "Langue", "Sprache", "Idioma", "Lingua", "言語", "Idioma", "语言", "언어"}},
    {2, 82, "CONTROL_TILT", {"Tilt", "Inclinaison", "Neigen", "Inclinación", "Inclinazione", "傾き", "Inclinação",
                             "倾斜", "기울기"}},
    {2, 83, "CONTROL_TILT_PEDAL", {"Tilt and pedal", "Inclinaison et pédale", "Neigen und Pedal",
                                   "Inclinación y pedal", "Inclinazione e pedale", "傾きとペダル",
                                   "Inclinação e pedal", "倾斜和踏板", "기울기와 페달"}},
    {2, 84, "CONTROL_WHEEL", {"Wheel", "Volant", "Lenkrad", "Volante", "Volante", "ハンドル", "Volante", "方向盘",
                              "핸들"}},
    {2, 85, "CONTROL_BUTTONS", {"Buttons", "Boutons", "Tasten", "Botones", "Pulsanti", "ボタン", "Botões", "按钮",
                                "버튼"}},
};

// The trophies: their names (table 0, 0 to 29) and, 30 further on, the line the HUD puts
// before a name when the trophy is won.
const char* const kTrophies[30] = {
    "First takedown", "Road rage",     "Wrecking crew",  "First win",      "Champion",      "Drift king",
    "Sky high",       "Flying",        "Close shave",    "Daredevil",      "Speed demon",   "Nitro junkie",
    "Clean sweep",    "Survivor",      "Untouchable",    "Collector",      "Hoarder",       "Shortcut finder",
    "Explorer",       "Big spender",   "Rich",           "Millionaire",    "Car lover",     "Full garage",
    "Tuner",          "Painter",       "Rookie",         "Professional",   "Legend",        "Completionist"};

// The sample's tracks: city (5, 12 + k), country (5, 24 + k), scenery (5, 36 + k).
const char* const kCities[12] = {"Riverside", "Harbour Bay", "Red Canyon", "Old Town",   "Sunset Strip", "Iron Docks",
                                 "Pine Ridge", "Salt Flats", "Neon City", "Glacier Pass", "Coral Coast", "Dune Sea"};
// Lined up with kCities by k, so k = 2 is Red Canyon in Mexico. A country may appear twice, as USA
// does for k = 0 and 4, so its name doesn't identify a track.
const char* const kCountries[12] = {"USA",   "Japan",  "Mexico", "Italy", "USA",  "Germany",
                                    "Canada", "Chile", "Korea",  "Norway", "Brazil", "Egypt"};
// The rows are Japanese, Chinese and Korean, which sampleString picks for languages 6, 8 and 9;
// the languages with Latin letters share kCities. The columns use the same k as kCities and
// kCountries, so a track that is added or moved has to change in all three arrays.
const char* const kCitiesCjk[3][12] = {
    {"リバーサイド", "ハーバーベイ", "レッドキャニオン", "オールドタウン", "サンセットストリップ", "アイアンドック",
     "パインリッジ", "ソルトフラッツ", "ネオンシティ", "グレイシャーパス", "コーラルコースト", "デューンシー"},
    {"河畔", "港湾", "红峡谷", "老城", "日落大道", "钢铁码头", "松岭", "盐滩", "霓虹城", "冰川道", "珊瑚海岸", "沙海"},
    {"리버사이드", "하버 베이", "레드 캐니언", "올드 타운", "선셋 스트립", "아이언 독", "파인 리지", "솔트 플랫",
     "네온 시티", "글레이셔 패스", "코랄 코스트", "듄 시"}};

// Finds the hand-written row for a slot, or null when there is none. The rows are grouped by
// subject and not sorted by slot, so a binary search wouldn't work; this reads them from the top,
// which allows a new row to go anywhere in the table. The pointer refers to the constant table and
// stays valid for the whole run.
const Named* findNamed(int table, int index) {
  for (const Named& named : kNamed)
    if (named.table == table && named.index == index) return &named;
  // Null is a normal answer here: sampleString then builds the text by rule.
  return nullptr;
}

// Languages 1 to 9 in their own words, for the texts the sample has no real one for.
const char* const kStringWord[9] = {"String", "Texte", "Text", "Texto", "Testo", "文字列", "Texto", "字符串", "문자열"};

}  // namespace

// Lays out a pack: the table count as 16 bits, fifteen 32-bit text sizes, then a record for each
// table that has strings. A record is its string count, one 16-bit offset per string and the
// texts, each ended by a zero byte. For a table with "Lap" and "Go" the size is 7 and the record
// is 02 00, 00 00, 04 00, then Lap and Go with their zeros, 13 bytes. A pack with only that table
// takes 2 + 60 + 13 = 75 bytes.
std::vector<unsigned char> writeStringPack(const std::vector<std::vector<std::string>>& tables, int tableCount) {
  std::vector<unsigned char> out;
  // The caller's number goes out as given and affects only these two bytes; the loop below writes
  // fifteen sizes in any case.
  u16(out, static_cast<uint32_t>(tableCount));
  // The records wait here because every size has to stand in the file before the first record, and
  // a table's size is known only once its texts are joined.
  std::vector<std::vector<unsigned char>> records;
  for (int t = 0; t < 15; ++t) {
    // Tables the caller leaves out count as empty, and those beyond the fifteenth are ignored. The
    // cast keeps the comparison between signed numbers.
    const std::vector<std::string> strings = t < static_cast<int>(tables.size()) ? tables[t] : std::vector<std::string>();
    std::vector<unsigned char> text, record;
    // The count lets a reader find the texts: they begin 2 + 2 * count bytes into the record.
    u16(record, static_cast<uint32_t>(strings.size()));
    for (const std::string& s : strings) {
      // The offset is taken before the string is added, so it is where the string begins, counted
      // from the start of the texts and not of the record. It counts bytes, not characters: after
      // "スター", three characters of three bytes each in UTF-8, and its zero, the next string begins
      // at 10. With 16 bits for the offset, every string has to begin within the first 65536
      // bytes.
      u16(record, static_cast<uint32_t>(text.size()));
      text.insert(text.end(), s.begin(), s.end());
      // No length is stored, so this zero marks where a string ends, and a text must not contain
      // one itself. It also gives an empty string one byte, which keeps the size of any table with
      // strings above 0.
      text.push_back(0);
    }
    // The texts can only be added now: they follow the offset list, which isn't complete until the
    // last string has been seen.
    record.insert(record.end(), text.begin(), text.end());
    // This size covers the texts alone, without the count and the offsets. To step to the next
    // record a reader has to add 2 + 2 * count to it: for "Lap" and "Go" that is 7 + 6 = 13.
    u32(out, static_cast<uint32_t>(text.size()));
    // An empty table gets no record at all, not even a count of 0, and its size of 0 tells a
    // reader so. An empty entry is still pushed, though adding it to the output changes nothing.
    records.push_back(strings.empty() ? std::vector<unsigned char>() : record);
  }
  // Records go out in table order, the same order as the sizes, so a record's place follows from
  // the ones before it; the file holds no record positions. The first record starts at byte 62,
  // after 2 + 15 * 4 bytes.
  for (const std::vector<unsigned char>& record : records) out.insert(out.end(), record.begin(), record.end());
  return out;
}

// Gives the text of one slot in one language. The steps run from the specific to the general: a
// row of kNamed, then the trophy and track rules, then a text made from the slot's numbers. The
// arguments serve directly as array indexes, so language has to be 0 to 9, table 0 to 14 and index
// 0 or more.
std::string sampleString(int language, int table, int index) {
  // Asked first, so that a row added for a trophy or a track replaces the text the rules below
  // would give.
  if (const Named* named = findNamed(table, index)) {
    // Unlike the label made at the end of this function, this one goes out without its table's
    // name: slot (2, 1) is CAREER, not MENU_TEXTS_1.
    if (language == 0) return named->label;
    // Language 0 has already returned, so language - 1 runs from 0 to 8 and fits the nine texts.
    const char* text = named->text[language - 1];
    // A language without a text of its own shows the English: for slot (2, 11) the Korean entry,
    // text[8], is null and Back is returned.
    return text ? text : named->text[0];
  }
  // Covers the whole of table 0, which has 60 strings. The trophies have no translations, so
  // languages 1 to 9 get the same English text.
  if (table == 0 && index < 60) {
    if (language == 0) return "TROPHY_" + std::to_string(index);
    // The first thirty slots are names and the next thirty share one line: trophy 3 has First win
    // at index 3 and Trophy won at index 33.
    return index < 30 ? kTrophies[index] : "Trophy won";
  }
  // Three runs of twelve fill indexes 12 to 47, up to the end of table 5. Indexes 0 to 11 don't
  // belong to a track and fall through to the general text.
  if (table == 5 && index >= 12) {
    // The same k picks the same track in all three runs: index 27 gives (27 - 12) % 12 = 3 and so
    // Italy, and index 15, also k = 3, gives its city, Old Town.
    const int k = (index - 12) % 12;
    // Labels count from 1 where k counts from 0: index 14 has k = 2 and becomes TRACK_CITY_3, and
    // index 27 becomes TRACK_COUNTRY_4.
    if (language == 0) return std::string(index < 24 ? "TRACK_CITY_" : index < 36 ? "TRACK_COUNTRY_" : "TRACK_INFO_") +
                              std::to_string(k + 1);
    // Only the city names have versions in other scripts. Languages 1 to 5 and 7 pass the three
    // tests and get the Latin name.
    if (index < 24) {
      if (language == 6) return kCitiesCjk[0][k];
      if (language == 8) return kCitiesCjk[1][k];
      if (language == 9) return kCitiesCjk[2][k];
      return kCities[k];
    }
    // No translation here: every language from 1 to 9 gets the English country name.
    if (index < 36) return kCountries[k];
    // The scenery line uses kCities in every language, so it stays in Latin letters even where the
    // city has its own script: in language 6 index 12 is リバーサイド but index 36 is Riverside, USA.
    // The first operand is wrapped because two char pointers can't be added.
    return std::string(kCities[k]) + ", " + kCountries[k];
  }
  // Reached by any slot that has neither a row nor a rule. The label joins the table's name and
  // the index, so two slots can't get the same one here: (2, 17) becomes MENU_TEXTS_17.
  const std::string label = std::string(kSampleStringTables[table]) + "_" + std::to_string(index);
  if (language == 0) return label;
  // The numbers name the slot, so a text seen on the screen leads straight back to its table and
  // index: in French, language 2, slot (2, 17) reads Texte 2.17. The leading word doesn't always
  // settle the language, as Spanish and Brazilian both have Texto.
  return std::string(kStringWord[language - 1]) + " " + std::to_string(table) + "." + std::to_string(index);
}

// Builds all the strings of one language in the shape writeStringPack takes: fifteen tables, where
// the position of a string is its index. Each slot within the counts is asked of sampleString in
// rising order, so push_back puts string i at position i; skipping one would shift the ids after
// it in that table. The shape is the same for every language, which is what lets one id work in
// all ten packs.
std::vector<std::vector<std::string>> sampleStringTables(int language) {
  std::vector<std::vector<std::string>> tables(15);
  for (int t = 0; t < 15; ++t)
    for (int i = 0; i < kSampleStringCounts[t]; ++i) tables[t].push_back(sampleString(language, t, i));
  return tables;
}

// Writes the ten packs. The folder name and the file name are simply joined, so folder has to end
// in a separator. The language number does double duty, choosing both the texts and the file name,
// which ties kSamplePackFiles to the order used by sampleString.
void writeStringPackSamples(const std::string& folder) {
  // The bound includes 9: language 0 for the labels and nine with texts.
  for (int language = 0; language <= 9; ++language)
    writeWholeFile(folder + kSamplePackFiles[language], writeStringPack(sampleStringTables(language)));
}

}  // namespace kestrtest
