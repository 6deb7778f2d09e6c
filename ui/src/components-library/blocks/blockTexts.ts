// The texts blocks show by themselves (placeholders, form labels, prompts).
// Blocks store the dictionary key, never the text, so a page reads in the
// language of whoever opens it; `localizeBlock` resolves the keys when the
// block is drawn. Pages written before keys were stored hold the Chinese
// texts themselves: the table below maps each of those exact texts to its key.

/** The dictionary keys stored by the block factories. */
export const BLOCK_TEXT = {
  textPlaceholder: "blockTexts.textPlaceholder",
  heading1: "blockTexts.heading1",
  heading2: "blockTexts.heading2",
  heading3: "blockTexts.heading3",
  listItem: "blockTexts.listItem",
  todoItem: "blockTexts.todoItem",
  untitled: "blockTexts.untitled",
  calloutType: "blockTexts.calloutType",
  calloutInfo: "blockTexts.calloutInfo",
  calloutWarning: "blockTexts.calloutWarning",
  calloutError: "blockTexts.calloutError",
  calloutSuccess: "blockTexts.calloutSuccess",
  calloutContent: "blockTexts.calloutContent",
  calloutPlaceholder: "blockTexts.calloutPlaceholder",
  calloutEmpty: "blockTexts.calloutEmpty",
  displayName: "blockTexts.displayName",
  displayNamePlaceholder: "blockTexts.displayNamePlaceholder",
  confirm: "blockTexts.confirm",
  page: "blockTexts.page",
  choosePage: "blockTexts.choosePage",
  noteLinkEmpty: "blockTexts.noteLinkEmpty",
  webAddress: "blockTexts.webAddress",
  edit: "blockTexts.edit",
  webLinkEmpty: "blockTexts.webLinkEmpty",
  quotePlaceholder: "blockTexts.quotePlaceholder",
} as const;

export type BlockTextKey = (typeof BLOCK_TEXT)[keyof typeof BLOCK_TEXT];

/** The Chinese texts older pages store, each with the key that now stands for it. */
export const STORED_CHINESE_TEXTS: Readonly<Record<string, BlockTextKey>> = {
  "输入文字，或按 / 唤起命令...": BLOCK_TEXT.textPlaceholder,
  "标题 1": BLOCK_TEXT.heading1,
  "标题 2": BLOCK_TEXT.heading2,
  "标题 3": BLOCK_TEXT.heading3,
  "列表项...": BLOCK_TEXT.listItem,
  "待办事项...": BLOCK_TEXT.todoItem,
  无标题: BLOCK_TEXT.untitled,
  类型: BLOCK_TEXT.calloutType,
  "ℹ️ 信息": BLOCK_TEXT.calloutInfo,
  "⚠️ 警告": BLOCK_TEXT.calloutWarning,
  "❌ 错误": BLOCK_TEXT.calloutError,
  "✅ 成功": BLOCK_TEXT.calloutSuccess,
  内容: BLOCK_TEXT.calloutContent,
  "输入提示内容...": BLOCK_TEXT.calloutPlaceholder,
  点击添加标注内容: BLOCK_TEXT.calloutEmpty,
  显示名称: BLOCK_TEXT.displayName,
  "输入显示的标题（可选）": BLOCK_TEXT.displayNamePlaceholder,
  确认: BLOCK_TEXT.confirm,
  页面: BLOCK_TEXT.page,
  "选择页面...": BLOCK_TEXT.choosePage,
  点击设置笔记链接: BLOCK_TEXT.noteLinkEmpty,
  网址: BLOCK_TEXT.webAddress,
  编辑: BLOCK_TEXT.edit,
  点击设置网页链接: BLOCK_TEXT.webLinkEmpty,
};
