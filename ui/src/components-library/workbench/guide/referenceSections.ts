// The quick reference of the schema language shown in the guide panel. The
// contents are written once, in Chinese, and shown in both languages; only the
// titles are translated (dictionary keys under developerTools.docs.sections).
// Every ```json sample is a complete node: a test renders each one through the
// workbench preview, so what the reference teaches is what the engine does.

export type ReferenceSectionKey =
  | "basicStructure"
  | "elementAlias"
  | "expression"
  | "dataBinding"
  | "interaction"
  | "contextVariables"
  | "loopRender"
  | "conditionalRender";

export interface ReferenceSection {
  key: ReferenceSectionKey;
  /** Guide text: paragraphs, "- " lists, "|" tables and fenced code. */
  content: string;
}

const basicStructure = `每个组件都是一个 JSON 节点，由下列成员组成：

- \`element\`：HTML 标签或别名（必填）
- \`id\`：组件 ID，交互组件必填，状态按它保存
- \`props\`：元素属性，如 \`type\`、\`placeholder\`、\`value\`
- \`style\`：样式，\`className\` 写 Tailwind 类名
- \`data\`：组件自己的状态
- \`events\`：事件语句，改变 \`data\`
- \`children\`：子节点，文字或节点
- \`condition\`：显示条件
- \`loop\`：循环渲染

\`\`\`json
{
  "element": "div",
  "id": "my-card",
  "style": { "className": "p-4 rounded-lg border border-border bg-card" },
  "data": { "count": 0 },
  "children": ["计数：\${data.count}"]
}
\`\`\`

类名写在 \`style.className\` 中：预览和页面都使用它，而 \`props.className\` 只在预览中生效。`;

const elementAlias = `常用元素可以用别名书写：

| 别名 | 元素 |
| --- | --- |
| \`box\` | div |
| \`text\` | span |
| \`input\` | input |
| \`button\` | button |
| \`image\` | img |
| \`link\` | a |`;

const expression = `表达式写在 \`\${}\` 中：

\`\`\`text
\${data.name}                        数据绑定
\${props.title}                      属性引用
\${data.done ? '完成' : '进行中'}     条件运算
\${data.count > 10}                  比较
\${data.a && data.b}  \${!data.done}  逻辑运算
\${data.price * data.quantity}       算术
\${data.price.toFixed(2)}            方法调用
\${data.items.reduce((sum, item) => sum + item.price, 0)}  数组聚合
\`\`\`

计算总价、条件类名和数组求和：

\`\`\`json
{
  "element": "div",
  "id": "expression-demo",
  "style": { "className": "space-y-2" },
  "data": {
    "price": 19.9,
    "quantity": 3,
    "active": true,
    "items": [{ "price": 10 }, { "price": 25 }]
  },
  "children": [
    { "element": "text", "children": ["总价：\${(data.price * data.quantity).toFixed(2)}"] },
    {
      "element": "box",
      "style": { "className": "\${data.active ? 'text-primary' : 'text-muted-foreground'}" },
      "children": ["状态"]
    },
    { "element": "text", "children": ["合计：\${data.items.reduce((sum, item) => sum + item.price, 0)}"] }
  ]
}
\`\`\`

- \`+\` 只做数字加法；拼接文字请直接写进模板，如 \`"\${data.first} \${data.last}"\`
- 条件运算嵌套时请加括号
- 预览能计算的方法只有 \`toFixed\`、\`reduce\` 和 \`Number(…)\``;

const dataBinding = `\`data\` 保存组件自己的状态，可以是文字、数字、布尔值、列表和对象，用 \`\${data.…}\` 引用：

\`\`\`json
{
  "element": "div",
  "id": "profile",
  "style": { "className": "space-y-1 text-sm" },
  "data": {
    "user": { "name": "小明", "age": 18 },
    "online": true,
    "tags": ["设计", "前端"]
  },
  "children": [
    { "element": "text", "children": ["\${data.user.name}，\${data.user.age} 岁"] },
    { "element": "box", "children": ["标签数：\${data.tags.length}"] },
    { "element": "box", "children": ["\${data.online ? '在线' : '离线'}"] }
  ]
}
\`\`\`

状态请放在根节点的 \`data\` 中：预览会合并各层节点的 \`data\`，页面上的节点只读取离它最近的、拥有 \`data\` 的节点。`;

const interaction = `选对事件很重要：

| 控件 | 事件 |
| --- | --- |
| 文本框 | \`change\` 或 \`input\` |
| 复选框、单选框 | \`change\` |
| 按钮 | \`click\` |
| 获得 / 失去焦点 | \`focus\` / \`blur\` |

文本框的 \`change\` 和 \`input\` 都在每次按键时触发，预览中效果相同。页面上 \`change\` 会立即重绘，其他显示这个值的地方随之更新；\`input\` 只保存文字不重绘，适合大段输入。

文本框：

\`\`\`json
{
  "element": "div",
  "id": "name-input",
  "data": { "name": "" },
  "children": [
    {
      "element": "input",
      "props": { "type": "text", "value": "\${data.name}", "placeholder": "你的名字" },
      "events": { "change": "data.name = event.target.value" }
    },
    { "element": "text", "children": ["你好，\${data.name}"] }
  ]
}
\`\`\`

复选框与按钮：

\`\`\`json
{
  "element": "div",
  "id": "agree-box",
  "data": { "agreed": false, "clicks": 0 },
  "children": [
    {
      "element": "input",
      "props": { "type": "checkbox", "checked": "\${data.agreed}" },
      "events": { "change": "data.agreed = event.target.checked" }
    },
    {
      "element": "button",
      "events": { "click": "data.clicks = data.clicks + 1" },
      "children": ["点击 \${data.clicks} 次"]
    }
  ]
}
\`\`\`

焦点：

\`\`\`json
{
  "element": "input",
  "id": "focus-demo",
  "data": { "focused": false },
  "style": { "className": "\${data.focused ? 'border-primary' : 'border-border'}" },
  "events": { "focus": "data.focused = true", "blur": "data.focused = false" }
}
\`\`\`

添加列表项用 \`$newId\`，删除用 \`idx\`：

\`\`\`json
{
  "element": "div",
  "id": "list-demo",
  "data": { "items": [{ "id": "a", "text": "第一项" }] },
  "children": [
    {
      "element": "button",
      "events": { "click": "data.items.push({ id: $newId, text: '新项目' })" },
      "children": ["添加"]
    },
    {
      "element": "div",
      "loop": { "items": "data.items", "itemName": "item", "indexName": "idx" },
      "children": [
        "\${item.text}",
        {
          "element": "button",
          "events": { "click": "data.items.splice(idx, 1)" },
          "children": ["删除"]
        }
      ]
    }
  ]
}
\`\`\`

工作台预览只应用对 \`data\` 字段的赋值；\`push\`、\`splice\` 和 \`data.items[idx].字段 = …\` 在页面上生效。`;

const contextVariables = `事件语句和表达式中可用的变量：

| 变量 | 含义 |
| --- | --- |
| \`event.target.value\` | 输入框的当前值 |
| \`event.target.checked\` | 复选框是否勾选 |
| \`$newId\` | 新的唯一 ID，用于添加列表项 |
| \`idx\` / \`$index\` | 当前循环项的序号，从 0 开始 |
| \`item\` | 当前循环项 |
| \`$first\` / \`$last\` | 是否为第一项 / 最后一项 |

在 \`loop\` 中写 \`"indexName": "idx"\`，预览和页面都能用 \`idx\`；\`$index\` 只在预览中提供。`;

const loopRender = `\`loop\` 按列表重复渲染节点：

- \`items\`：列表表达式，不写 \`\${}\`
- \`itemName\`：每一项的名字，默认 \`item\`
- \`indexName\`：序号的名字，默认 \`index\`

\`\`\`json
{
  "element": "ol",
  "id": "fruit-list",
  "data": { "fruits": ["苹果", "香蕉", "橙子"] },
  "children": [
    {
      "element": "li",
      "loop": { "items": "data.fruits", "itemName": "fruit", "indexName": "idx" },
      "children": ["\${idx + 1}. \${fruit}"]
    }
  ]
}
\`\`\``;

const conditionalRender = `\`condition\` 为真时才显示节点，表达式不写 \`\${}\`：

\`\`\`json
{
  "element": "div",
  "id": "condition-demo",
  "data": { "loggedIn": true, "count": 12, "role": "admin", "items": ["a"] },
  "children": [
    { "element": "text", "condition": "data.loggedIn", "children": ["欢迎回来"] },
    { "element": "text", "condition": "data.count > 10", "children": ["超过 10 个"] },
    { "element": "text", "condition": "data.role === 'admin'", "children": ["管理员"] },
    { "element": "text", "condition": "data.items.length > 0", "children": ["列表不为空"] }
  ]
}
\`\`\``;

export const referenceSections: readonly ReferenceSection[] = [
  { key: "basicStructure", content: basicStructure },
  { key: "elementAlias", content: elementAlias },
  { key: "expression", content: expression },
  { key: "dataBinding", content: dataBinding },
  { key: "interaction", content: interaction },
  { key: "contextVariables", content: contextVariables },
  { key: "loopRender", content: loopRender },
  { key: "conditionalRender", content: conditionalRender },
];
