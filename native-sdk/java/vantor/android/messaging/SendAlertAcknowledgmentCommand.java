package vantor.android.messaging;

import java.util.Map;

public final class SendAlertAcknowledgmentCommand extends SendAcknowledgmentCommand<SendAlertAcknowledgmentCommand, AlertAcknowledgment, AlertMessage> {
    public SendAlertAcknowledgmentCommand(AlertMessage message, String acknowledgmentType) {
        super(message, acknowledgmentType);
    }

    @Override
    protected AlertAcknowledgment build(Map<String, Object> json, AlertMessage message) {
        return new AlertAcknowledgment(json, message);
    }
}
