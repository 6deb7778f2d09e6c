export { createDrawBudget, MAX_BLOCK_ELEMENTS, type DrawBudget, type DrawTurn } from "./drawBudget";
export { DrawLimitNotice } from "./DrawLimitNotice";
