/*
 * Holds the tuning numbers that tie an AI car's speed to its rank and its distance from the
 * player, and picks the table for a behaviour. AICar::RankSpeedRatio asks for the table, then
 * indexes it by rank and distance class. The header must be included here: its extern declarations
 * give these constants external linkage, which const objects at namespace scope otherwise lack.
 */
#include "game/ai/AIRankTables.h"

const AIRankTable RANK_SPEED_RATIOS = {{1.0f, 0.0f, 0.96f, 0.84f},  {1.04f, 1.05f, 0.95f, 0.82f},
                                       {1.01f, 1.02f, 0.94f, 0.77f}, {0.98f, 0.98f, 0.92f, 0.7f},
                                       {1.0f, 1.0f, 0.89f, 0.73f},   {0.96f, 1.06f, 0.84f, 0.7f}};
// The pull towards the player is strong: cells behind run from 1.5 to 2.73, while those ahead stay
// below 0.6.
const AIRankTable RANK_SPEED_RATIOS_UNDERPRESSURE = {{2.73f, 2.0f, 0.59f, 0.35f}, {2.54f, 1.91f, 0.44f, 0.34f},
                                                     {2.31f, 1.86f, 0.42f, 0.33f}, {2.1f, 1.75f, 0.3f, 0.32f},
                                                     {1.92f, 1.66f, 0.54f, 0.31f}, {1.84f, 1.5f, 0.33f, 0.3f}};
// Matches the under-pressure table in the far-behind column; elsewhere its cells are equal or
// higher, so cars ahead slow down less.
const AIRankTable RANK_SPEED_RATIOS_BEATEMALL = {{2.73f, 2.4f, 0.89f, 0.65f}, {2.54f, 2.31f, 0.64f, 0.59f},
                                                 {2.31f, 2.16f, 0.82f, 0.55f}, {2.1f, 1.95f, 0.6f, 0.52f},
                                                 {1.92f, 1.76f, 0.84f, 0.51f}, {1.84f, 1.5f, 0.63f, 0.5f}};
// The first two ranks differ only when far ahead, 0.8 against 0.7; from rank 3 down a car far
// ahead drops below 0.4.
const AIRankTable RANK_SPEED_RATIOS_DUEL = {{1.3f, 1.15f, 0.97f, 0.8f},  {1.3f, 1.15f, 0.97f, 0.7f},
                                            {1.1f, 1.0f, 0.96f, 0.37f},  {1.05f, 1.0f, 0.92f, 0.3f},
                                            {1.05f, 1.0f, 0.89f, 0.33f}, {1.05f, 1.0f, 0.84f, 0.3f}};
const AIRankTable RANK_SPEED_START_DUEL_RATIOS = {{2.2f, 2.2f, 1.9f, 1.8f},   {2.2f, 2.2f, 1.9f, 1.8f},
                                                  {2.01f, 2.02f, 1.7f, 1.6f}, {1.98f, 1.98f, 1.1f, 1.4f},
                                                  {2.0f, 2.0f, 0.9f, 1.2f},   {2.06f, 2.06f, 1.0f, 1.0f}};
// Leading ranks keep about twice their maximum speed even when ahead, while ranks 5 and 6 ease off
// just ahead of the player.
const AIRankTable RANK_SPEED_START_RATIOS = {{2.5f, 2.5f, 2.05f, 2.0f},  {2.24f, 2.23f, 1.9f, 1.8f},
                                             {2.01f, 2.02f, 1.7f, 1.6f}, {1.98f, 1.88f, 1.1f, 1.4f},
                                             {1.75f, 1.4f, 0.75f, 1.1f}, {1.86f, 1.0f, 0.7f, 1.1f}};
// The outer columns equal those of RANK_SPEED_RATIOS; only the two near the player differ.
const AIRankTable RANK_SPEED_START_RATIOS_COLLECTOR = {{1.0f, 0.0f, 0.9f, 0.84f},   {1.04f, 1.05f, 0.86f, 0.82f},
                                                       {1.01f, 1.18f, 0.88f, 0.77f}, {0.98f, 1.18f, 0.89f, 0.7f},
                                                       {1.0f, 1.2f, 0.9f, 0.73f},    {0.96f, 1.25f, 0.87f, 0.7f}};
const AIRankTable RANK_SPEED_RATIOS_START_LASTMAN = {{2.5f, 1.5f, 1.44f, 2.25f},  {2.24f, 1.35f, 1.41f, 1.8f},
                                                     {2.01f, 1.45f, 1.38f, 1.2f}, {1.05f, 1.4f, 1.35f, 0.95f},
                                                     {1.05f, 1.25f, 1.34f, 0.7f}, {1.86f, 1.15f, 1.28f, 0.5f}};
// The narrowest spread of the tables, 0.8 to 1.22, with cars just behind always at 1.15 or more.
const AIRankTable RANK_SPEED_RATIOS_LASTMAN = {{1.15f, 1.17f, 0.97f, 0.93f}, {1.1f, 1.22f, 0.95f, 0.91f},
                                               {1.01f, 1.2f, 0.93f, 0.9f},   {0.98f, 1.2f, 0.9f, 0.85f},
                                               {1.0f, 1.17f, 0.91f, 0.8f},   {0.96f, 1.15f, 0.89f, 0.86f}};

// The pointer refers to a constant and is not to be freed. Null makes RankSpeedRatio return 1, so
// a behaviour added to the rank-speed range without a case here runs at its plain maximum speed.
const AIRankTable* GetRankSpeedTable(eAIBehaviour behaviour) {
  switch (behaviour) {
    case AIBHV_RANKSPEED: return &RANK_SPEED_RATIOS;
    case AIBHV_RANKSPEED_UNDERPRESSURE: return &RANK_SPEED_RATIOS_UNDERPRESSURE;
    case AIBHV_RANKSPEED_BEATEMALL: return &RANK_SPEED_RATIOS_BEATEMALL;
    case AIBHV_RANKSPEED_DUEL: return &RANK_SPEED_RATIOS_DUEL;
    case AIBHV_RANKSPEED_START_DUEL: return &RANK_SPEED_START_DUEL_RATIOS;
    case AIBHV_RANKSPEED_START: return &RANK_SPEED_START_RATIOS;
    case AIBHV_RANKSPEED_START_COLLETOR: return &RANK_SPEED_START_RATIOS_COLLECTOR;
    case AIBHV_RANKSPEED_START_LASTMAN: return &RANK_SPEED_RATIOS_START_LASTMAN;
    case AIBHV_RANKSPEED_LASTMAN: return &RANK_SPEED_RATIOS_LASTMAN;
    default: return nullptr;
  }
}
