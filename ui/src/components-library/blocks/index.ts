export {
  createEmptyBlock,
  createTextBlock,
  createHeadingBlock,
  createDividerBlock,
} from "./textBlocks";
export {
  createListBlock,
  createBulletListBlock,
  createNumberedListBlock,
  createTodoListBlock,
  type ListType,
} from "./listBlocks";
export { createTableBlock } from "./tableBlock";
export { createCalloutBlock, type CalloutType } from "./calloutBlock";
export { createNoteLinkBlock, createWebLinkBlock, WEB_LINK_PLACEHOLDER } from "./linkBlocks";
export { createDefaultPageContent } from "./defaultPageContent";
export { BLOCK_TEXT, STORED_CHINESE_TEXTS } from "./blockTexts";
export { localizeBlock, blockText } from "./localizeBlock";
export { createQuoteBlock } from "./quoteBlock";
export { createCodeBlock, CODE_BLOCK_TYPE, CODE_LANGUAGES, type CodeLanguage } from "./codeBlock";
