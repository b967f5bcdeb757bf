"""The headset's voice page (equaliser, microphone, monitoring) and its
voice-changer page, for make_device_layouts.py.

The generator hands in its own module as `h`, so these pages are built with
the same helpers (and the same spacer numbering) as the rest of the layout.
"""

# Centre frequencies of the ten bands, shown under their sliders.
BANDS = ['31', '62', '125', '250', '500', '1k', '2k', '4k', '8k', '16k']
# The band sliders' range covers every built-in preset's gains.
BAND_MIN, BAND_MAX = -20, 20


def _button(h, name, text_id):
    return h.widget('QPushButton', name, [h.prop('textId', h.string(text_id), stdset=False),
                                          h.prop('text', h.string(text_id)),
                                          h.prop('accessibleName', h.string(text_id))])


def _reason(h, name):
    # One line saying why controls are greyed out; hidden until there is a reason.
    return h.widget('QLabel', name, [h.prop('role', h.string('hint'), stdset=False),
                                     h.prop('wordWrap', '<bool>true</bool>'),
                                     h.prop('visible', '<bool>false</bool>')])


def _band(h, n):
    slider = h.widget('QSlider', f'6533_eq_hz_slider_{n}', [
        h.prop('orientation', '<enum>Qt::Vertical</enum>'),
        h.prop('minimum', f'<number>{BAND_MIN}</number>'), h.prop('maximum', f'<number>{BAND_MAX}</number>'),
        h.prop('value', '<number>0</number>'), h.prop('pageStep', '<number>2</number>'),
        h.prop('accessibleName', h.string(f'hs_eq_band_{n}')),
        h.prop('minimumSize', '<size><width>22</width><height>80</height></size>')])
    caption = h.widget('QLabel', f'hs_eq_band_label_{n}', [h.prop('text', h.string(BANDS[n])),
                                                           h.prop('role', h.string('hint'), stdset=False),
                                                           h.prop('alignment', '<set>Qt::AlignCenter</set>')])
    return h.widget('QWidget', f'hs_eq_band_{n}', layout=h.box('QVBoxLayout', f'hs_eq_band_{n}', [slider, caption],
                                                               (0, 0, 0, 0), 2))


def voice_page(h):
    # Thirteen options in three short rows, so the microphone card fits beside them.
    def presets(name, numbers):
        return h.row(name, [h.option('QRadioButton', f'6533_eq_option_{n}',
                                     'hs_eq_user_text' if n == 13 else f'hs_eq_preset_{n}') for n in numbers], spacing=8)
    presets_rows = [presets('hs_eq_presets_a', range(1, 6)), presets('hs_eq_presets_b', range(6, 11)),
                    presets('hs_eq_presets_c', range(11, 14))]
    bands = h.row('hs_eq_bands', [_band(h, n) for n in range(10)], spacing=12)
    combo = h.widget('QComboBox', 'custom_eq_name_combo', [
        h.prop('accessibleName', h.string('hs_eq_user_list_text')),
        h.prop('minimumSize', '<size><width>160</width><height>0</height></size>')])
    name = h.widget('QLineEdit', 'custom_eq_name_edit', [
        h.prop('textId', h.string('hs_eq_name_hint'), stdset=False),
        h.prop('accessibleName', h.string('hs_eq_name_hint')),
        h.prop('maxLength', '<number>32</number>'),
        h.prop('maximumSize', '<size><width>170</width><height>16777215</height></size>')])
    user = h.widget('QWidget', 'custom_eq_option_layout', layout=h.box('QHBoxLayout', 'custom_eq_option_layout', [
        combo, name, _button(h, 'hs_EQ_btn_save', 'hs_eq_save_text'),
        _button(h, 'hs_EQ_btn_delete', 'hs_eq_delete_text'), h.spacer()], spacing=8))
    eq = h.titled('hs_eq_card', 'hs_eq_title', presets_rows + [bands, user])

    def level(option, slider, text_id):
        return h.widget('QWidget', option + '_row', layout=h.box('QVBoxLayout', option + '_row', [
            h.option('QCheckBox', option, text_id),
            h.widget('QSlider', slider, [h.prop('orientation', '<enum>Qt::Horizontal</enum>'),
                                         h.prop('minimum', '<number>0</number>'),
                                         h.prop('maximum', '<number>100</number>'),
                                         h.prop('accessibleName', h.string(text_id + '_level')),
                                         h.prop('minimumSize', '<size><width>150</width><height>0</height></size>')])],
            (0, 0, 0, 0), 4))
    mic = h.titled('hs_mic_card', 'hs_mic_title', [
        level('6533_MicIn_option', '6533_MicIn_slider', 'hs_mic_text'),
        level('6533_MicMoniter_option', '6533_MicMoniter_slider', 'hs_monitor_text'), h.spacer(False)])
    cards = h.widget('QWidget', 'hs_voice_cards', layout=h.box('QHBoxLayout', 'hs_voice_cards', [eq, mic],
                                                               spacing=10, stretch='1,0'))
    return h.widget('QWidget', 'Voice6533ControlItem', layout=h.box('QVBoxLayout', 'Voice6533ControlItem', [
        _reason(h, 'hs_audio_reason_label'), cards, h.spacer(False)], (0, 0, 0, 0), 8))


def magic_page(h):
    effects = h.widget('QWidget', 'magic_option_layout', layout=h.box('QHBoxLayout', 'magic_option_layout', [
        h.option('QRadioButton', f'magic_option_{n}', f'magic_effect_{n}') for n in range(1, 5)] + [h.spacer()],
        spacing=14))
    card = h.titled('magic_card', 'magic_title', [h.option('QCheckBox', 'magic_enable_option', 'magic_enable_text'),
                                                  effects])
    return h.widget('QWidget', 'MagicControlItem', layout=h.box('QVBoxLayout', 'MagicControlItem', [
        _reason(h, 'magic_reason_label'), card, h.spacer(False)], (0, 0, 0, 0), 8))
