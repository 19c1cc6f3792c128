#pragma once

// Look of a myMessageDialog.
enum enum_dialogStyle {
    type_redIconTwoBtn = 0,
    type_redIconOneBtn = 1,
    type_blueIconOneBtn = 2,
};

// What the confirmation of a myMessageDialog means, and so which signal carries the answer.
enum enum_messageStyle {
    type_readMessage = 0,
    type_changeEquipment = 1,
    type_cancelConnect = 2,
    type_other = 3,
};

// Mode of a myProgressBox.
enum enum_progressStyle {
    type_readStyle = 0,
    type_connectStyle = 1,
    type_analyStyle = 2,
};
